#include "chart/seriessearch.h"

#include "chart/series.h"

#include <algorithm>
#include <cmath>

namespace kp {
namespace {

// How far columnEnd() gallops (in points, doubling from 1) before it bisects.
constexpr int kGallopSteps = 64;

// A mapper whose pixel grows with the value and stays a whole number for every value.
bool increasing(const AxisMapper& m)
{
    return std::isfinite(m.minimum) && std::isfinite(m.maximum) && m.maximum > m.minimum && m.length() > 0;
}

// A mapper that maps every value to a whole pixel, monotonically over finite values.
bool wellDefined(const AxisMapper& m)
{
    return std::isfinite(m.minimum) && std::isfinite(m.maximum);
}

} // namespace

int firstAtOrAfterScan(const std::vector<double>& x, double value)
{
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] >= value)
            return int(i);
    }
    return -1;
}

int firstAtOrAfter(const Series& series, double value)
{
    const std::vector<double>& x = series.xValues();
    if (!series.isXOrdered() || std::isnan(value))
        return firstAtOrAfterScan(x, value);
    const std::size_t i =
        series.xIndex().partitionPoint(x, 0, x.size(), [&](double v) { return v >= value; });
    return i == x.size() ? -1 : int(i);
}

VisibleRun visibleRunScan(const std::vector<double>& x, double minimum, double maximum)
{
    const int n = int(x.size());
    int lo = 0; // the first point with X >= minimum
    while (lo < n && !(x[std::size_t(lo)] >= minimum))
        ++lo;
    int hi = n - 1; // the last point with X <= maximum
    while (hi >= 0 && !(x[std::size_t(hi)] <= maximum))
        --hi;
    if (lo == n || hi < 0)
        return {};
    return {std::max(lo - 1, 0), std::min(hi + 1, n - 1)};
}

VisibleRun visibleRun(const Series& series, double minimum, double maximum)
{
    const std::vector<double>& x = series.xValues();
    if (!series.isXOrdered() || std::isnan(minimum) || std::isnan(maximum))
        return visibleRunScan(x, minimum, maximum);
    const int n = int(x.size());
    const StrideIndex& index = series.xIndex();
    const int lo = int(index.partitionPoint(x, 0, x.size(), [&](double v) { return v >= minimum; }));
    const int hi = int(index.partitionPoint(x, 0, x.size(), [&](double v) { return v > maximum; })) - 1;
    return lo == n || hi < 0 ? VisibleRun{} : VisibleRun{std::max(lo - 1, 0), std::min(hi + 1, n - 1)};
}

PixelOrderedRun pixelOrderedRun(const Series& series, const VisibleRun& run, const AxisMapper& horizontal,
                                const AxisMapper& vertical)
{
    PixelOrderedRun ordered;
    if (run.empty() || !series.isXOrdered() || !increasing(horizontal) || !wellDefined(vertical))
        return ordered;
    ordered.usable = true;
    ordered.first = run.first;
    ordered.last = run.last;
    // In ascending X without NaNs only the last point of the run can be +infinity (every point
    // before it is at most the range's maximum); an X of -infinity maps to the first pixel, which
    // is no more than any pixel of an X within the range.
    if (!std::isfinite(series.x(run.last)) && series.x(run.last) > 0) {
        ordered.tail = run.last;
        --ordered.last;
    }
    return ordered;
}

int firstAtColumn(const Series& series, const AxisMapper& horizontal, int from, int to, int column)
{
    if (to < from)
        return from;
    return int(series.xIndex().partitionPoint(series.xValues(), std::size_t(from), std::size_t(to) + 1,
                                              [&](double v) { return horizontal.toPixel(v) >= column; }));
}

int columnEnd(const Series& series, const AxisMapper& horizontal, int from, int to, int expected)
{
    const std::vector<double>& x = series.xValues();
    const int column = horizontal.toPixel(x[std::size_t(from)]);
    const auto inColumn = [&](long long i) { return horizontal.toPixel(x[std::size_t(i)]) <= column; };
    if (expected > 1 && (long long)from + expected - 1 <= to) {
        // The end is guessed at `from + expected`: bracket it by galloping away from the guess,
        // then bisect between the last index known to be in the column and the first known not
        // to be (or the run's end).
        long long inside = from + expected - 1;
        long long outside = (long long)to + 1;
        if (inColumn(inside)) {
            for (long long step = 1;; step *= 2) {
                const long long probe = inside + step;
                if (probe > to)
                    break;
                if (!inColumn(probe)) {
                    outside = probe;
                    break;
                }
                inside = probe;
            }
        } else {
            outside = inside;
            inside = from;
            for (long long step = 1;; step *= 2) {
                const long long probe = outside - step;
                if (probe <= from)
                    break;
                if (inColumn(probe)) {
                    inside = probe;
                    break;
                }
                outside = probe;
            }
        }
        return firstAtColumn(series, horizontal, int(inside + 1), int(outside - 1), column + 1);
    }
    // Gallop a few steps near `from`, where a sparse column ends; a dense one is bisected
    // through the stride index.
    int inside = from; // known to be in the column
    for (int step = 1; step <= kGallopSteps; step *= 2) {
        const long long probe = (long long)inside + step;
        if (probe > to)
            return firstAtColumn(series, horizontal, inside + 1, to, column + 1);
        if (horizontal.toPixel(x[std::size_t(probe)]) > column)
            return firstAtColumn(series, horizontal, inside + 1, int(probe), column + 1);
        inside = int(probe);
    }
    return firstAtColumn(series, horizontal, inside + 1, to, column + 1);
}

PixelSpan pixelSpan(const ValueExtent& extent, const AxisMapper& mapper)
{
    PixelSpan span;
    if (extent.minimum == extent.maximum && !extent.nonFinite) {
        span.low = span.high = mapper.toPixel(extent.minimum); // a single value
        return span;
    }
    if (extent.hasFinite()) {
        const int a = mapper.toPixel(extent.minimum);
        const int b = mapper.toPixel(extent.maximum);
        span.low = std::min(a, b);
        span.high = std::max(a, b);
    }
    if (extent.nonFinite) {
        const int at = mapper.toPixel(std::nan(""));
        if (span.empty()) {
            span.low = span.high = at;
        } else {
            span.low = std::min(span.low, at);
            span.high = std::max(span.high, at);
        }
    }
    return span;
}

} // namespace kp
