#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UBSan (-DKPVIEWER_SANITIZE=ON) in
# build-asan/ (or $ASAN_BUILD_DIR) and runs it headless. Exits non-zero when a test fails or
# when any process wrote a sanitizer report, whatever its exit status. Leaks are checked too; the
# only suppressions (scripts/lsan-suppressions.txt) are for memory a system library holds at exit.
set -euo pipefail
cd "$(dirname "$0")/.."
here=$(pwd)
build_dir=${ASAN_BUILD_DIR:-build-asan}
# Seconds each test may take here: the instrumented heavy cases (a million lines, a 40 MB report,
# a report cut at every byte) need far more than the default on a loaded machine.
test_timeout=600
werror=OFF
[ "${CI:-}" = true ] && werror=ON

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKPVIEWER_SANITIZE=ON -DKPVIEWER_BUILD_PERF=OFF -DKPVIEWER_BUILD_TESTS=ON \
  -DKPVIEWER_TEST_TIMEOUT=$test_timeout -DKPVIEWER_WERROR=$werror
cmake --build "$build_dir" --parallel "$(nproc)"

# A report ends its process (halt_on_error; UBSan is built with -fno-sanitize-recover), which
# fails its test. AddressSanitizer and LeakSanitizer reports also go to files here, and the
# output of every test, passed or not, is searched for reports, so none can pass unseen.
logs="$here/$build_dir/sanitizer-logs"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:log_path=$logs/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan-suppressions.txt:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

status=0
# Every test but the tray's: it runs the program on a real X display with Qt's D-Bus tray icon,
# whose allocations at exit LeakSanitizer cannot place (Qt's frames unwind into unknown modules),
# and libxkbcommon-x11's strndup on an X reply trips the strict string checks. It runs in the
# ordinary test stage.
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" -E '^TrayProcessTest\.' || status=$?

if compgen -G "$logs/*" >/dev/null; then
  for report in "$logs"/*; do
    echo "===== $report"
    cat "$report"
  done
  echo "Sanitizer reports were written (above)."
  status=1
fi
test_log="$build_dir/Testing/Temporary/LastTest.log"
if grep -nE "runtime error:|ERROR: (AddressSanitizer|LeakSanitizer)" "$test_log"; then
  echo "Sanitizer reports in the tests' output ($test_log)."
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "sanitize.sh: FAILED"
  exit "$status"
fi
echo "sanitize.sh: no test failed and no sanitizer report."
