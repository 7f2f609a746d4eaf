#!/usr/bin/env bash
# Configures and builds the project into build/ (or the directory given as $BUILD_DIR).
# Extra arguments go to CMake's configure step, e.g. -DKPVIEWER_FTP_HOST=127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@"
cmake --build "$build_dir" --parallel "$(nproc)"
