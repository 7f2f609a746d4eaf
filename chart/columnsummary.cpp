#include "chart/columnsummary.h"

#include "chart/series.h"
#include "chart/seriessearch.h"

#include <cmath>
#include <limits>

namespace kp {
namespace {

// Neighbouring doubles tried to put a computed column edge right.
constexpr int kEdgeSteps = 64;

// The first X that the mapper rounds to `pixel` or further right, near `guess`: the rounding of
// the computed edge is put right by stepping to the neighbouring doubles.
double leftEdge(const AxisMapper& horizontal, int pixel, double guess)
{
    double x = guess;
    for (int k = 0; k < kEdgeSteps && horizontal.toPixel(x) < pixel; ++k)
        x = std::nextafter(x, std::numeric_limits<double>::infinity());
    for (int k = 0; k < kEdgeSteps; ++k) {
        const double before = std::nextafter(x, -std::numeric_limits<double>::infinity());
        if (horizontal.toPixel(before) < pixel)
            break;
        x = before;
    }
    return x;
}

} // namespace

ColumnSummary summarisePoints(const Series& series, int first, int end)
{
    ColumnSummary s;
    s.first = std::max(first, 0);
    s.end = std::max(std::min(end, series.count()), s.first);
    if (s.first == s.end)
        return s;
    const ValueSum sum = series.ySum(s.first, s.end);
    s.count = sum.count;
    if (sum.count == 0)
        return s;
    s.mean = sum.sum / double(sum.count);
    s.highest = series.yExtent(s.first, s.end).maximum;
    return s;
}

ColumnSummary summariseColumn(const Series& series, const AxisMapper& horizontal, int pixel)
{
    const std::vector<double>& x = series.xValues();
    int last = series.count() - 1;
    // A +infinity X (drawn at the axis's first pixel) is in no column: only the last point of an
    // ordered series can be one.
    if (last >= 0 && std::isinf(x[std::size_t(last)]) && x[std::size_t(last)] > 0)
        --last;
    const bool ordered = series.isXOrdered() && horizontal.maximum > horizontal.minimum && horizontal.length() > 0;
    if (ordered) {
        const int first = firstAtColumn(series, horizontal, 0, last, pixel);
        return summarisePoints(series, first, firstAtColumn(series, horizontal, first, last, pixel + 1));
    }
    // The points as the rule says, one by one.
    ColumnSummary s;
    double sum = 0.0;
    bool any = false;
    for (int i = 0; i <= last; ++i) {
        if (horizontal.toPixel(x[std::size_t(i)]) != pixel)
            continue;
        if (!any) {
            s.first = i;
            any = true;
        }
        s.end = i + 1;
        const double y = series.y(i);
        if (!std::isfinite(y))
            continue;
        sum += y;
        ++s.count;
        s.highest = s.count == 1 ? y : std::max(s.highest, y);
    }
    if (s.count > 0)
        s.mean = sum / double(s.count);
    return s;
}

XSpan columnXSpan(const AxisMapper& horizontal, int pixel)
{
    const double half = 0.5 * (horizontal.toValue(pixel + 1) - horizontal.toValue(pixel));
    const double centre = horizontal.toValue(pixel);
    return {leftEdge(horizontal, pixel, centre - half), leftEdge(horizontal, pixel + 1, centre + half)};
}

} // namespace kp
