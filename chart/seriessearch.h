// Lookups on a series' points: the first point with X not less than a value, the run of points
// drawn for a horizontal range, and the points of one pixel column. On a series in ascending X
// order they search by bisection in O(log n); where set-X has broken the order, or a NaN X stands
// among the points, they scan in index order as the rules are written. Each scan is kept beside its
// search, and both give the same results.
#pragma once

#include "chart/axismapper.h"
#include "chart/minmaxpyramid.h"

#include <vector>

namespace kp {

class Series;

// The index of the first point, in index order, whose X is not less than `value`; -1 when there
// is none.
int firstAtOrAfterScan(const std::vector<double>& x, double value);
int firstAtOrAfter(const Series& series, double value);

// The run of points drawn for a horizontal range: from the point before the first one with
// X >= minimum to the point after the last one with X <= maximum (each where it exists), so that
// segments crossing the plot's edges are included. Empty (first > last) when every point lies
// left of the range or every point right of it.
struct VisibleRun
{
    int first = 0;
    int last = -1;
    bool empty() const { return first > last; }
    bool operator==(const VisibleRun&) const = default;
};
VisibleRun visibleRunScan(const std::vector<double>& x, double minimum, double maximum);
// The same run; on an X-ordered series found by bisection.
VisibleRun visibleRun(const Series& series, double minimum, double maximum);

// The part of a visible run whose horizontal pixels never decrease along the index, so that the
// points of one pixel column are found by bisection: the run of an X-ordered series through a
// mapper with a finite, increasing range, less a last point whose X is infinite (a value that is
// not finite is drawn at the axis's first pixel), which is given as `tail`. Not `usable` when the
// series or the mappers do not allow it: the caller scans the run then.
struct PixelOrderedRun
{
    bool usable = false;
    int first = 0;
    int last = -1;
    int tail = -1; // a last point outside the pixel order, or -1
};
PixelOrderedRun pixelOrderedRun(const Series& series, const VisibleRun& run, const AxisMapper& horizontal,
                                const AxisMapper& vertical);

// Within [from, to] of a pixel-ordered run: the first index whose horizontal pixel is at least
// `column` (to + 1 when there is none), by bisection.
int firstAtColumn(const Series& series, const AxisMapper& horizontal, int from, int to, int column);
// Within [from, to] of a pixel-ordered run: the first index after `from` whose horizontal pixel is
// greater than that of `from` (to + 1 when there is none): a few galloping steps from `from`,
// where a column of few points ends, then bisection through the stride index. Given the number
// of points the column is `expected` to hold (as many as the one before it, say; below 2 is no
// guess), it looks there first and gallops from there instead: two looks when the guess is right,
// the logarithm of its error when it is not.
int columnEnd(const Series& series, const AxisMapper& horizontal, int from, int to, int expected = 0);

// The pixels a set of values maps to along an axis, as the smallest and largest of them: the
// mapping is monotonic over finite values, and an infinity maps to the axis's first pixel; a NaN
// (a missing value) has no pixel. `empty` for an empty set.
struct PixelSpan
{
    int low = 0;
    int high = -1;
    bool empty() const { return low > high; }
};
PixelSpan pixelSpan(const ValueExtent& extent, const AxisMapper& mapper);

} // namespace kp
