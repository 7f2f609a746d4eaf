/*
 * Picks the median aggregates out of the results Google Benchmark reports, keeps them in
 * nanoseconds by name, and prints ratios from them, so ratios can be printed only after the
 * benchmarks have run.
 */
#include "perf/medianrecorder.h"

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <unistd.h>

namespace kpperf {
namespace {

double nanosecondsPer(benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond:
        return 1.0;
    case benchmark::kMicrosecond:
        return 1e3;
    case benchmark::kMillisecond:
        return 1e6;
    case benchmark::kSecond:
        return 1e9;
    }
    return 1.0;
}

} // namespace

MedianRecorder::MedianRecorder() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

void MedianRecorder::ReportRuns(const std::vector<Run>& reports)
{
    for (const Run& run : reports) {
        // Medians come only with repetitions; a benchmark run once has no aggregate and stays
        // absent here.
        if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" || run.error_occurred)
            continue;
        // The slash is added even when args is empty, so a benchmark without arguments is stored
        // as "name/".
        const std::string name = run.run_name.function_name + "/" + run.run_name.args;
        // The adjusted time is in the run's own unit: 2.5 ms is stored as 2.5 * 1e6 = 2500000.
        medians_[name] = run.GetAdjustedRealTime() * nanosecondsPer(run.time_unit);
    }
    ConsoleReporter::ReportRuns(reports);
}

std::optional<double> MedianRecorder::median(const std::string& name) const
{
    const auto it = medians_.find(name);
    if (it == medians_.end())
        return std::nullopt;
    return it->second;
}

void printRatios(const MedianRecorder& recorder, const std::vector<RatioLine>& lines)
{
    for (const RatioLine& line : lines) {
        const auto a = recorder.median(line.numerator);
        const auto b = recorder.median(line.denominator);
        std::cout << "ratio " << line.label << " = ";
        if (a && b && *b > 0)
            std::cout << std::fixed << std::setprecision(2) << *a / *b << '\n';
        else
            std::cout << "n/a\n";
    }
    std::cout.flush();
}

} // namespace kpperf
