// The report scan's cost as the report grows, healthy and damaged, to show that it stays linear
// in the size: days of data (1,000 to 1,000,000 lines), the same with station outages and
// missing planetary values written into each other ("2-1-1"), one line of a growing number of words
// (1 to 64 MB), one unbroken word of a growing length, and comment lines before the marker.
// Google Benchmark fits each family to O(N) and prints the fit after it.
#include "platform/failure.h"
#include "report/report.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

constexpr int kCurrentYear = 2026;
constexpr std::int64_t kFewestLines = 1'000;
constexpr std::int64_t kMostLines = 1'000'000;
constexpr std::int64_t kSmallestLine = 1 << 20; // 1 MB
constexpr std::int64_t kLargestLine = 64 << 20; // 64 MB
constexpr int kGrowth = 10;
constexpr int kLineGrowth = 4;

const QByteArray kMarkerLine =
    "#  Date        A     K-indices        A     K-indices        A     K-indices\r\n";
const QByteArray kDayLine =
    "2026 11 15    27  2 1 3 5 0 0 6 4     5  1 5 0 3 0 1 6 6    16   0.00  0.67  3.00  6.67  0.00  5.67  "
    "4.00  4.67\r\n";

const QByteArray kOutageDayLine =
    "2026 11 20    -1  3 0-1-1-1-1-1-1    -1 -1-1-1-1-1-1-1-1    17   1.33  4.67  6.67  4.00  2.00 -1.00 "
    "-1.00 -1.00\r\n";

kp::FormatSettings dotsAndColons()
{
    kp::FormatSettings fs;
    fs.timeSeparator = QLatin1Char(':');
    return fs;
}

void scanRepeatedly(benchmark::State& state, const QByteArray& report)
{
    const kp::FormatSettings fs = dotsAndColons();
    for (auto _ : state) {
        kp::ReportContent content;
        try {
            kp::scanReport(report, fs, content, kCurrentYear);
        } catch (const kp::Failure&) {
            // A refused date ends the scan; its cost up to there is what is measured.
        }
        benchmark::DoNotOptimize(content.points.data());
    }
    state.SetBytesProcessed(state.iterations() * report.size());
}

// N days after the marker line.
void BM_Days(benchmark::State& state)
{
    const QByteArray report = kMarkerLine + kDayLine.repeated(state.range(0));
    scanRepeatedly(state, report);
    state.SetComplexityN(state.range(0));
}

// N days after the marker line, each with outages and gaps.
void BM_OutageDays(benchmark::State& state)
{
    const QByteArray report = kMarkerLine + kOutageDayLine.repeated(state.range(0));
    scanRepeatedly(state, report);
    state.SetComplexityN(state.range(0));
}

// One day whose line carries N bytes of extra words after its values.
void BM_LineOfWords(benchmark::State& state)
{
    QByteArray line = kDayLine.chopped(2);
    const QByteArray word = " 9.99";
    line += word.repeated(state.range(0) / word.size());
    scanRepeatedly(state, kMarkerLine + line + "\r\n");
    state.SetComplexityN(state.range(0));
}

// One day whose third value is an unbroken word of N bytes (shown cut in the day line).
void BM_UnbrokenWord(benchmark::State& state)
{
    const QByteArray line = "2026 11 15    27  2 1 3 5 0 0 6 4     5  1 5 0 3 0 1 6 6    16   0.00  0.67  " +
                            QByteArray(state.range(0), 'x') + "  6.67  0.00  5.67  4.00  4.67\r\n";
    scanRepeatedly(state, kMarkerLine + line);
    state.SetComplexityN(state.range(0));
}

// N comment lines, then the marker and one day.
void BM_CommentLines(benchmark::State& state)
{
    const QByteArray report = QByteArray("#\r\n").repeated(state.range(0)) + kMarkerLine + kDayLine;
    scanRepeatedly(state, report);
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_Days)
    ->RangeMultiplier(kGrowth)
    ->Range(kFewestLines, kMostLines)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_OutageDays)
    ->RangeMultiplier(kGrowth)
    ->Range(kFewestLines, kMostLines)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LineOfWords)
    ->RangeMultiplier(kLineGrowth)
    ->Range(kSmallestLine, kLargestLine)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_UnbrokenWord)
    ->RangeMultiplier(kLineGrowth)
    ->Range(kSmallestLine, kLargestLine)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_CommentLines)
    ->RangeMultiplier(kGrowth)
    ->Range(kFewestLines, kMostLines)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
