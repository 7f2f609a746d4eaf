#!/usr/bin/env bash
# Builds the Debian binary package of both programs: installs what is missing, builds a release
# build with Debian's standard compiler and linker flags (dpkg-buildflags: hardening, reproducible
# paths) into build-package/ (or $BUILD_DIR), and packs it with CPack's DEB generator. Prints the
# package's path. Extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
build_dir=${BUILD_DIR:-build-package}
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DKPVIEWER_BUILD_TESTS=OFF -DKPVIEWER_BUILD_PERF=OFF -DKPVIEWER_WERROR=$werror "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
rm -f "$build_dir"/kpviewer_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
ls "$PWD/$build_dir"/kpviewer_*.deb
