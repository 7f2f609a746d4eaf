#!/usr/bin/env bash
# Installs what is missing, builds, and starts kpviewer (needs a display: $DISPLAY or Wayland).
# The viewer downloads DGD.txt into the current directory.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install.sh"
bash "$here/scripts/build.sh" "$@"
exec "$here/build/viewer/kpviewer"
