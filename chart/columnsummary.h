// What one pixel column of a line series holds, for a reader of a long curve: how many values,
// their mean and their highest (from the series' prefix sums and Y pyramid, so a column costs
// O(log n) however many points it holds), and the X span that lies under the column.
#pragma once

#include "chart/axismapper.h"

#include <cstdint>
#include <limits>

namespace kp {

class Series;

struct ColumnSummary
{
    int first = 0; // the points of the column, [first, end)
    int end = 0;
    std::int64_t count = 0; // how many of them have a finite Y
    double mean = std::numeric_limits<double>::quiet_NaN();    // NaN when count is 0
    double highest = std::numeric_limits<double>::quiet_NaN(); // likewise
};

// The values of the points [first, end) of a series: NaNs and infinities left out.
ColumnSummary summarisePoints(const Series& series, int first, int end);

// The points whose X `horizontal` maps to `pixel`, summarised as above (found by bisection on an
// X-ordered series, else by a scan, where first and end are the first and one past the last such
// point). A last X of +infinity is in no column.
ColumnSummary summariseColumn(const Series& series, const AxisMapper& horizontal, int pixel);

// The X under a pixel column: [from, to), the values the mapper rounds to that pixel.
struct XSpan
{
    double from = 0.0;
    double to = 0.0;
};
XSpan columnXSpan(const AxisMapper& horizontal, int pixel);

} // namespace kp
