#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless (no display needed).
# Exits non-zero when any test fails. Each test's time limit is the build setting
# KPVIEWER_TEST_TIMEOUT (120 s by default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
