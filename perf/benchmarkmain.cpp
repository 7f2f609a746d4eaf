/*
 * Carries a benchmark binary from its environment to its exit code. The variables are set before
 * QApplication starts, as it picks its platform then. The recorder gathers results during the run,
 * and printRatios reads them afterwards.
 */
#include "perf/benchmarkmain.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <string>

namespace kpperf {

void registerManualCases(const std::vector<std::pair<const char*, int>>& cases,
                         const std::function<void(benchmark::State&, int)>& run, int iterations,
                         int repetitions)
{
    for (const auto& [name, which] : cases) {
        // The lambda runs after this function has returned, so it holds copies of run and the case
        // number.
        benchmark::RegisterBenchmark(name, [run, which = which](benchmark::State& state) { run(state, which); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(true);
    }
}
namespace {

const char* const kInterleaveFlag = "--benchmark_enable_random_interleaving";

} // namespace

int runBenchmarks(int argc, char** argv, const std::function<void()>& registerAll,
                  const std::vector<RatioLine>& ratios, const std::function<void()>& release)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user's own settings and history stay out of the benchmarks.
    QTemporaryDir scratch;
    if (scratch.isValid()) {
        qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toLocal8Bit());
    }
    std::vector<char*> args(argv, argv + argc);
    // A prefix match, so the flag with "=false" also counts as given.
    bool interleaveGiven = false;
    for (int i = 1; i < argc; ++i)
        interleaveGiven = interleaveGiven || std::string(argv[i]).rfind(kInterleaveFlag, 0) == 0;
    // args points into this string, so it must outlive the parsing.
    std::string interleave = std::string(kInterleaveFlag) + "=true";
    if (!interleaveGiven)
        args.push_back(interleave.data());
    // Counted before the closing null: a bare program name plus the added flag gives 2, with
    // args[2] null.
    int count = int(args.size());
    args.push_back(nullptr);

    QApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());
    // Qt and Initialize have removed their own options by now.
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    registerAll();
    MedianRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    printRatios(recorder, ratios);
    release();
    benchmark::Shutdown();
    return 0;
}

} // namespace kpperf
