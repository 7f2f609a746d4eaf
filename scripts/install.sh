#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, test and run both programs: the
# packages listed in scripts/packages.txt. Run as root. Installs only what is missing, so a
# second run is quick.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# The list without comments and blank lines, one name per line.
mapfile -t packages < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$here/packages.txt")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
