// The main of a benchmark binary: the offscreen platform, scratch settings and data folders (the
// user's own stay out) and a QApplication, Google Benchmark with the repetitions of all benchmarks
// run in random interleaved order (so that a change of the machine's load touches every size
// alike; --benchmark_enable_random_interleaving=false turns it off), its table, and then the ratio
// lines, last.
#pragma once

#include "perf/medianrecorder.h"

#include <functional>
#include <utility>
#include <vector>

namespace benchmark {
class State;
}

namespace kpperf {

// One benchmark a (name, case) pair, timed by hand in milliseconds: `run` gets the case; each runs
// `iterations` times a repetition, `repetitions` times, reported as aggregates only.
void registerManualCases(const std::vector<std::pair<const char*, int>>& cases,
                         const std::function<void(benchmark::State&, int)>& run, int iterations,
                         int repetitions);

// `registerAll` registers the benchmarks; `release` frees what they built (widgets must go before
// the application object). Returns the process exit code.
int runBenchmarks(int argc, char** argv, const std::function<void()>& registerAll,
                  const std::vector<RatioLine>& ratios, const std::function<void()>& release);

} // namespace kpperf
