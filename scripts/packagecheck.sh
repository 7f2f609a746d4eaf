#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh built, as a user's machine would take it. Run
# as root (it installs and removes the package). Usage: scripts/packagecheck.sh [PACKAGE.deb]
#   1. lintian finds no error and no warning (a warning that cannot be fixed would be overridden
#      with its reason in the package's own overrides file, usr/share/lintian/overrides/kpviewer);
#   2. installed with `apt-get install ./kpviewer_*.deb`;
#   3. every shared library the installed programs load comes from a package in the Depends
#      closure of the package (or one every Debian 12 machine has): what ldd lists for the
#      programs, the Qt plugins they load (platform, SQL driver, TLS backend) and what those link,
#      and what a real run mapped (the window on a virtual display, the command line);
#   4. `kpviewer --version` and `kpviewer --summary --offline` against a sample copy run from
#      /usr/bin with no display; the AppStream metadata installed and valid (appstreamcli), and
#      the menu entry it launches installed;
#   5. removed again with `apt-get purge`, leaving none of its files or folders behind.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/deplib.sh
. "$root/scripts/deplib.sh"
deb=${1:-$(ls "$root"/build-package/kpviewer_*.deb | head -n 1)}
deb=$(realpath "$deb")
plugins=/usr/lib/x86_64-linux-gnu/qt6/plugins
# The plugins the programs load by name at run time: the window's platform (X11; offscreen for
# tests), the history's SQL driver and the HTTPS downloads' TLS backend.
loaded_plugins=(platforms/libqxcb.so platforms/libqoffscreen.so sqldrivers/libqsqlite.so
                tls/libqopensslbackend.so)

work=$(mktemp -d)
installed=false
cleanup() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  # A check that failed half-way leaves the machine as it found it.
  if $installed; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kpviewer >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "packagecheck: $*" >&2; exit 1; }

# 1. lintian.
echo "== lintian"
lintian --fail-on error,warning "$deb" || fail "lintian found errors or warnings"

# 2. Install.
echo "== apt-get install $deb"
if dpkg-query -W -f='${Status}' kpviewer 2>/dev/null | grep -q "install ok installed"; then
  fail "kpviewer is installed already; remove it first"
fi
installed=true
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
dpkg -L kpviewer | sort >"$work/paths"

# 3. What the installed programs load, against the package's Depends closure.
echo "== run-time libraries against the package's Depends"
{
  for program in /usr/bin/kpviewer /usr/bin/cursorbench; do
    ldd "$program" | awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }'
  done
  for plugin in "${loaded_plugins[@]}"; do
    [ -f "$plugins/$plugin" ] || fail "the plugin $plugins/$plugin is not on this machine"
    echo "$plugins/$plugin"
    ldd "$plugins/$plugin" | awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }'
  done
} >"$work/linked"
# What a real run maps: the window on a virtual display for a few seconds, then the command line.
copy_dir="$work/copy"
mkdir -p "$copy_dir" "$work/home"
cp "$root/tests/fixtures/DGD.txt" "$copy_dir/DGD.txt"
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
(cd "$copy_dir" && HOME="$work/home" DISPLAY=$display exec /usr/bin/kpviewer >/dev/null 2>&1) &
window_pid=$!
sleep 3
[ -r "/proc/$window_pid/maps" ] || fail "the window did not keep running on the virtual display"
awk '$6 ~ /\.so/ { print $6 }' "/proc/$window_pid/maps" >"$work/window-maps"
grep -q 'platforms/libqxcb\.so' "$work/window-maps" || fail "the window did not load the X11 platform plugin"
cat "$work/window-maps" >>"$work/linked"
kill "$window_pid"
kill "$xvfb_pid" && xvfb_pid=
(cd "$copy_dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" LD_DEBUG=files \
  /usr/bin/kpviewer --summary --offline 2>&1 >/dev/null) \
  | awk '/file=.*\[0\];  (needed|dynamically loaded) by/ { sub(/.*file=/, ""); sub(/ .*/, ""); print }' \
  | grep '^/' >>"$work/linked" || true
# The dynamic loader also names what a program only tried to open (Qt asks for a plugin's
# CPU-specific build first, such as libqsqlite.so.avx2), so names that are not there are left out.
grep -E '^/usr/|^/lib' "$work/linked" | sort -u | while read -r file; do
  if [ -e "$file" ]; then realpath -s -- "$file"; fi
done | sort -u >"$work/files"
owners_with_aliases "$work/files" "$work/owned" "$work/nobody"
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -e 's/(.*)//' -e 's/|.*//' -e 's/[[:space:]]//g' \
  | grep -v '^$')
# shellcheck disable=SC2086
closure $depends >"$work/closure"
unowned_by "$work/closure" "$work/owned" | grep -v $'\tkpviewer$' >"$work/bad" || true
if [ -s "$work/bad" ] || [ -s "$work/nobody" ]; then
  echo "packagecheck: loaded, but not from a package that kpviewer's Depends bring in:"
  awk -F'\t' '{ printf "  %s  (package %s)\n", $2, $1 }' "$work/bad"
  sed 's/^/  (no package) /' "$work/nobody"
  fail "add the packages to CPACK_DEBIAN_PACKAGE_DEPENDS (desktop/package.cmake)"
fi
echo "   $(wc -l <"$work/files") files from $(cut -f1 "$work/owned" | sort -u | wc -l) packages, all in the Depends closure"

# 4. The installed programs, with no display.
echo "== /usr/bin/kpviewer --version; --summary --offline"
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home")
version=$("${nodisplay[@]}" /usr/bin/kpviewer --version)
echo "   $version"
[[ "$version" == "kpviewer "* ]] || fail "--version printed \"$version\""
summary=$(cd "$copy_dir" && "${nodisplay[@]}" /usr/bin/kpviewer --summary --offline) \
  || fail "--summary --offline exited with $?"
echo "   $summary"
[[ "$summary" == *"Kp"* ]] || fail "--summary --offline printed no K value: \"$summary\""
metainfo=/usr/share/metainfo/io.github.kpviewer.KpViewer.metainfo.xml
grep -qx "$metainfo" "$work/paths" || fail "the package does not install $metainfo"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli finds $metainfo invalid"
grep -qx /usr/share/applications/kpviewer.desktop "$work/paths" \
  || fail "the package does not install kpviewer.desktop, which the metainfo launches"
man -l /usr/share/man/man1/kpviewer.1.gz >/dev/null 2>"$work/man-warnings" || fail "man cannot render kpviewer(1)"
[ -s "$work/man-warnings" ] && fail "man warns: $(cat "$work/man-warnings")"

# 5. Remove, and nothing of it stays.
echo "== apt-get purge kpviewer"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kpviewer >/dev/null
installed=false
left=()
while read -r path; do
  [ -e "$path" ] || continue
  # A folder stays when it is not the package's own (another package ships it too, or it holds
  # files of others): /usr/share/man/man1, say.
  if [ -d "$path" ] && { dpkg -S "$path" >/dev/null 2>&1 || [ -n "$(ls -A "$path")" ]; }; then
    continue
  fi
  left+=("$path")
done <"$work/paths"
[ ${#left[@]} -eq 0 ] || fail "left behind after the purge: ${left[*]}"
echo "packagecheck: $(basename "$deb") passes"
