#!/usr/bin/env bash
# Configures and builds the project into build/ (or the directory given as $BUILD_DIR).
# Extra arguments go to CMake's configure step, e.g. -DKPVIEWER_FTP_HOST=127.0.0.1.
# In CI (CI=true) compiler warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  -DKPVIEWER_WERROR=$werror "$@"
cmake --build "$build_dir" --parallel "$(nproc)"
