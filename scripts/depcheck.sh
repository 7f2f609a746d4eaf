#!/usr/bin/env bash
# Checks that a configured and built tree used nothing under /usr that a fresh Debian 12 machine
# would lack after scripts/install.sh. Usage: scripts/depcheck.sh [BUILD_DIR...] (default: build).
#
# The files a build used: the CMake cache's file and directory settings (compilers, tools, the
# package directories found), every file the configure step read (build.ninja's list of CMake
# inputs), every header the compiler read (ninja's dependency log, `ninja -t deps`) and every
# library on the link lines. Each file under /usr must belong (`dpkg -S`) to a package that the
# list in scripts/packages.txt brings in through Depends or Pre-Depends, not Recommends (`apt-cache
# depends --recurse`), or to a package of Priority required or important, which every Debian 12
# machine has. Any other file fails the check with its package and the line to add to the list.
# The compiler launcher (ccache, a developer's speed-up set through the environment) is left out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/deplib.sh
. "$root/scripts/deplib.sh"
list="$root/scripts/packages.txt"
build_dirs=("$@")
[ ${#build_dirs[@]} -eq 0 ] && build_dirs=("$root/build")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 1. The files each build used, under /usr, one per line.
for dir in "${build_dirs[@]}"; do
  cache="$dir/CMakeCache.txt"
  ninja_file="$dir/build.ninja"
  if [ ! -f "$cache" ] || [ ! -f "$ninja_file" ]; then
    echo "depcheck: $dir is not a configured Ninja build directory" >&2
    exit 2
  fi
  # Cache settings of type FILEPATH or PATH (a value may be a ;-list): the package directories
  # found and the files set. Launchers and the install prefix are left out, and so are what the
  # configure step merely looked up: a library counts when it is on a link line, a program (the
  # compiler, ar, ranlib...) when a build rule runs it.
  awk -F= '/^[A-Za-z_][A-Za-z0-9_.+-]*:(FILEPATH|PATH)=/ {
             split($1, key, ":")
             if (key[1] ~ /_COMPILER_LAUNCHER$/ || key[1] == "CMAKE_INSTALL_PREFIX") next
             value = substr($0, index($0, "=") + 1)
             n = split(value, parts, ";")
             for (i = 1; i <= n; i++)
               if (parts[i] !~ /\.(so(\.[0-9.]+)?|a)$/) print parts[i]
           }' "$cache" | while read -r path; do
               [ -f "$path" ] && [ -x "$path" ] || printf '%s\n' "$path"
             done
  # The programs the build rules run.
  grep -ohE '/usr/[^ "$:;]+' "$dir/CMakeFiles/rules.ninja" "$ninja_file" | sort -u \
    | while read -r path; do [ -f "$path" ] && [ -x "$path" ] && printf '%s\n' "$path"; done || true
  # The configure step's inputs and the link lines' libraries, from build.ninja.
  awk '/^build build\.ninja: RERUN_CMAKE/ { for (i = 4; i <= NF; i++) print $i }
       /^ *LINK_LIBRARIES = / { for (i = 3; i <= NF; i++) print $i }' "$ninja_file"
  # Every header read by a compile step that ran, from ninja's dependency log.
  ninja -C "$dir" -t deps | awk '/^    / { print $1 }'
done >"$work/raw"

# Libraries named on a link line by -lNAME: the file the compiler driver would take.
compiler=$(awk -F= '/^CMAKE_CXX_COMPILER:/ { print $2; exit }' "${build_dirs[0]}/CMakeCache.txt")
grep -E '^-l' "$work/raw" | sort -u | while read -r flag; do
  "$compiler" -print-file-name="lib${flag#-l}.so"
done >>"$work/raw" || true

# Absolute paths under /usr that exist, with "." and ".." taken out (symbolic links kept: the
# name used is what dpkg knows; its target is tried when the name belongs to no package).
grep -E '^/usr/' "$work/raw" | sort -u | xargs -r -d '\n' realpath -s -e -q -- 2>/dev/null \
  | sort -u >"$work/files" || true

# 2. Who owns each file.
owners_with_aliases "$work/files" "$work/owned" "$work/nobody"

# 3. The packages a fresh machine has after scripts/install.sh.
sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list" >"$work/list"
closure $(cat "$work/list") >"$work/closure"
if ! grep -qx -f "$work/list" "$work/closure"; then
  echo "depcheck: apt-cache knows none of the listed packages (run apt-get update once)" >&2
  exit 2
fi

# 4. Every file needs one owner in that set.
unowned_by "$work/closure" "$work/owned" >"$work/bad"

files=$(wc -l <"$work/files")
packages=$(cut -f1 "$work/owned" | tr ',' '\n' | sed -e 's/^ *//' -e 's/:.*//' | sort -u | wc -l)
status=0
if [ -s "$work/bad" ]; then
  echo "depcheck: files from packages that scripts/packages.txt does not bring in:"
  awk -F'\t' '{ printf "  %s  (package %s)\n", $2, $1 }' "$work/bad"
  echo "Add to scripts/packages.txt:"
  cut -f1 "$work/bad" | sed 's/, .*//' | sort -u | sed 's/^/  /'
  status=1
fi
if [ -s "$work/nobody" ]; then
  echo "depcheck: files under /usr that belong to no Debian package:"
  sed 's/^/  /' "$work/nobody"
  status=1
fi
if [ "$status" -eq 0 ]; then
  echo "depcheck: $files files under /usr from $packages packages, all brought in by scripts/packages.txt or on every Debian 12 machine."
fi
exit "$status"
