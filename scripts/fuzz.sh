#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang, AddressSanitizer and UBSan in build-fuzz/
# (or $FUZZ_BUILD_DIR) and runs each one for a bounded time (FUZZ_SECONDS, 60 by default) from
# its seed corpus in fuzz/corpus/. Exits non-zero when any target finds a crash, a hang, a leak
# or a sanitizer report; the input that did it is kept in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
# Longest a single input may take before it counts as a hang, and the memory bound.
input_timeout=10
rss_limit_mb=2048
werror=OFF
[ "${CI:-}" = true ] && werror=ON
# The archiver is binutils' (which the compilers bring) rather than whichever llvm-ar CMake
# finds on a machine that happens to have LLVM's tools: the same tools on every machine.

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_AR=/usr/bin/ar -DCMAKE_RANLIB=/usr/bin/ranlib \
  -DKPVIEWER_BUILD_FUZZ=ON -DKPVIEWER_BUILD_TESTS=OFF -DKPVIEWER_BUILD_PERF=OFF -DKPVIEWER_WERROR=$werror
cmake --build "$build_dir" --parallel "$(nproc)" --target fuzz_report fuzz_forecast fuzz_record fuzz_wordat \
  fuzz_ftp_reply fuzz_nowcast fuzz_solar_wind

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# target, seed corpus, longest input, dictionary (or "-")
targets=(
  "fuzz_report report 16384 fuzz/dict/report.dict"
  "fuzz_forecast forecast 8192 fuzz/dict/forecast.dict"
  "fuzz_record record 16384 fuzz/dict/record.dict"
  "fuzz_wordat wordat 2048 -"
  "fuzz_ftp_reply ftp_reply 8192 fuzz/dict/ftp_reply.dict"
  "fuzz_nowcast nowcast 8192 fuzz/dict/swpc.dict"
  "fuzz_solar_wind solar_wind 16384 fuzz/dict/swpc.dict"
)

failed=()
for entry in "${targets[@]}"; do
  read -r target corpus max_len dict <<<"$entry"
  work="$build_dir/corpus/$corpus"
  artifacts="$build_dir/artifacts/$target"
  mkdir -p "$work" "$artifacts"
  args=(-max_total_time="$seconds" -timeout="$input_timeout" -rss_limit_mb="$rss_limit_mb"
        -max_len="$max_len" -artifact_prefix="$artifacts/" -print_final_stats=1)
  [ "$dict" != "-" ] && args+=(-dict="$dict")
  echo "== $target: ${seconds} s"
  # New inputs go to the work corpus in the build directory; the seeds stay as they are.
  if ! "$build_dir/fuzz/$target" "${args[@]}" "$work" "fuzz/corpus/$corpus"; then
    failed+=("$target")
    echo "== $target FAILED; the input is in $artifacts/"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found problems in: ${failed[*]}"
  exit 1
fi
echo "Fuzzing found nothing."
