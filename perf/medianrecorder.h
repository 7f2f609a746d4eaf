// The benchmarks' reporter: Google Benchmark's console table, plus each benchmark's median real
// time per iteration (from the repetitions' aggregates), so a benchmark binary can print ratios of
// medians after the table.
#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kpperf {

class MedianRecorder : public benchmark::ConsoleReporter
{
public:
    // Coloured on a terminal, plain text otherwise.
    MedianRecorder();

    void ReportRuns(const std::vector<Run>& reports) override;

    // The median real time per iteration, in nanoseconds, of a benchmark named as
    // "function/argument" ("move/301"); nullopt when it did not run or failed.
    std::optional<double> median(const std::string& name) const;

private:
    std::map<std::string, double> medians_;
};

// A ratio line of two medians: "ratio <label> = 1.21" (or "n/a" when either is missing).
struct RatioLine
{
    std::string label;       // "move_10M/move_301"
    std::string numerator;   // "move/10000000"
    std::string denominator; // "move/301"
};

// Prints the lines, one a line, to standard output.
void printRatios(const MedianRecorder& recorder, const std::vector<RatioLine>& lines);

} // namespace kpperf
