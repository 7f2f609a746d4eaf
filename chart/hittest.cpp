#include "chart/hittest.h"

#include "chart/pointseries.h"
#include "chart/summarisedline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace kp {
namespace {

// Whether the rows the memo holds for P's column (those of the points after the column's first)
// can make a hit: reached from the first point's row `firstRow` (none when it is NaN), or spanning
// P's row.
bool rowsReach(const ColumnMemo& memo, QPoint p, std::optional<int> firstRow)
{
    const std::size_t c = std::size_t(p.x() - memo.firstColumn);
    const int low = memo.rowLow[c];
    const int high = memo.rowHigh[c];
    if (low > high)
        return false;
    if (!firstRow)
        return low <= p.y() && high >= p.y();
    return *firstRow < p.y() ? high >= p.y() : low <= p.y();
}

// The hit among points (j, k) of one pixel column, whose point j has been tried: the first point
// at P's row, or the first vertical segment between two of the points (NaN points left out) that
// holds P's row; -1 for none. A run of points between NaNs is searched through the pyramid for
// its first point at or past P's row, seen from the point before it.
int hitInColumn(const Series& series, const AxisMapper& vertical, int j, int k, int row)
{
    const std::vector<double>& y = series.yValues();
    const MinMaxPyramid& pyramid = series.yPyramid();
    const auto pixelY = [&](std::size_t i) { return vertical.toPixel(y[i]); };
    auto next = std::size_t(j + 1);
    const auto end = std::size_t(k);
    while (next < end) {
        if (std::isnan(y[next - 1])) {
            // A new run starts at the next point that is not NaN; it can only be hit as a point.
            const std::size_t start =
                pyramid.findFirst(y, next, end, [](const ValueExtent& e) { return !e.empty(); });
            if (start >= end)
                return -1;
            if (pixelY(start) == row)
                return int(start);
            next = start + 1;
            continue;
        }
        // Every point from the run's previous one up to the one found lies on the same side of
        // the row, so no earlier segment holds it; the one found ends the run or reaches the row.
        const bool downwards = pixelY(next - 1) < row;
        const std::size_t found = pyramid.findFirst(y, next, end, [&](const ValueExtent& e) {
            if (e.gap)
                return true;
            const PixelSpan span = pixelSpan(e, vertical);
            return !span.empty() && (downwards ? span.high >= row : span.low <= row);
        });
        if (found >= end)
            return -1;
        if (std::isnan(y[found])) {
            next = found + 1;
            continue;
        }
        return pixelY(found) == row ? int(found) : int(found) - 1;
    }
    return -1;
}

} // namespace

bool onSegment(QPoint a, QPoint b, QPoint p)
{
    const std::int64_t dx = std::int64_t(b.x()) - a.x();
    const std::int64_t dy = std::int64_t(b.y()) - a.y();
    const std::int64_t cross = dx * (std::int64_t(p.y()) - a.y()) - dy * (std::int64_t(p.x()) - a.x());
    if (std::llabs(cross) >= std::max(std::llabs(dx), std::llabs(dy)))
        return false; // also every segment of no length
    return p.x() >= std::min(a.x(), b.x()) && p.x() <= std::max(a.x(), b.x()) &&
           p.y() >= std::min(a.y(), b.y()) && p.y() <= std::max(a.y(), b.y());
}

int hitTestLineScan(const std::vector<double>& x, const std::vector<double>& y, const AxisMapper& horizontal,
                    const AxisMapper& vertical, QPoint p)
{
    const VisibleRun run = visibleRunScan(x, horizontal.minimum, horizontal.maximum);
    QPoint previous;
    bool hasPrevious = false; // point i-1 is visible and not NaN
    for (int i = run.first; i <= run.last; ++i) {
        const auto at = std::size_t(i);
        if (std::isnan(y[at])) {
            hasPrevious = false;
            continue;
        }
        const QPoint b(horizontal.toPixel(x[at]), vertical.toPixel(y[at]));
        if (b == p)
            return i;
        if (hasPrevious && onSegment(previous, b, p))
            return i - 1;
        previous = b;
        hasPrevious = true;
    }
    return -1;
}

int hitTestLine(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical, QPoint p,
                const ColumnMemo* memo)
{
    const std::vector<double>& x = series.xValues();
    const std::vector<double>& y = series.yValues();
    const VisibleRun run = visibleRun(series, horizontal.minimum, horizontal.maximum);
    const PixelOrderedRun ordered = pixelOrderedRun(series, run, horizontal, vertical);
    if (!ordered.usable)
        return hitTestLineScan(x, y, horizontal, vertical, p);

    const auto missing = [&](int i) { return std::isnan(y[std::size_t(i)]); };
    const auto pixelY = [&](int i) { return vertical.toPixel(y[std::size_t(i)]); };
    const auto pixel = [&](int i) { return QPoint(horizontal.toPixel(x[std::size_t(i)]), pixelY(i)); };
    // The rule for one point, as the scan applies it.
    const auto rule = [&](int i) {
        if (missing(i))
            return -1;
        const QPoint b = pixel(i);
        if (b == p)
            return i;
        if (i > run.first && !missing(i - 1) && onSegment(pixel(i - 1), b, p))
            return i - 1;
        return -1;
    };

    // Only points at P's column can match by the point rule, and only a segment whose ends lie at
    // or either side of P's column can hold P; every earlier point lies left of the column. The
    // drawing at this mapping may have left where the column's points start.
    const bool known = memo && memo->matches(series, series.pointsVersion(), horizontal, vertical) &&
                       memo->covers(p.x());
    const auto at = [&](int column) { return memo->starts[std::size_t(column - memo->firstColumn)]; };
    const int j = known ? at(p.x()) : firstAtColumn(series, horizontal, ordered.first, ordered.last, p.x());
    if (j <= ordered.last) {
        if (const int hit = rule(j); hit != -1)
            return hit;
        // The first point right of P's column.
        const int k = known ? at(p.x() + 1) : firstAtColumn(series, horizontal, j, ordered.last, p.x() + 1);
        if (k > j + 1 && (!known || rowsReach(*memo, p, missing(j) ? std::nullopt : std::optional<int>(pixelY(j)))))
            if (const int hit = hitInColumn(series, vertical, j, k, p.y()); hit != -1)
                return hit;
        if (k <= ordered.last && k != j) {
            if (const int hit = rule(k); hit != -1)
                return hit;
        }
    }
    return ordered.tail >= 0 ? rule(ordered.tail) : -1;
}

int hitTestMarkersScan(const std::vector<double>& x, const std::vector<double>& y,
                       const AxisMapper& horizontal, const AxisMapper& vertical, int pointerSize, QPoint p)
{
    const VisibleRun run = visibleRunScan(x, horizontal.minimum, horizontal.maximum);
    for (int i = run.first; i <= run.last; ++i) {
        const auto at = std::size_t(i);
        if (std::isnan(y[at]))
            continue;
        const int cx = horizontal.toPixel(x[at]);
        const int cy = vertical.toPixel(y[at]);
        if (std::abs(p.x() - cx) <= pointerSize && std::abs(p.y() - cy) <= pointerSize)
            return i;
    }
    return -1;
}

int hitTestMarkers(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical,
                   int pointerSize, QPoint p)
{
    const std::vector<double>& x = series.xValues();
    const std::vector<double>& y = series.yValues();
    const VisibleRun run = visibleRun(series, horizontal.minimum, horizontal.maximum);
    const PixelOrderedRun ordered = pixelOrderedRun(series, run, horizontal, vertical);
    if (!ordered.usable || pointerSize < 0)
        return hitTestMarkersScan(x, y, horizontal, vertical, pointerSize, p);

    const auto covers = [&](int i) {
        return !std::isnan(y[std::size_t(i)]) && std::abs(p.x() - horizontal.toPixel(x[std::size_t(i)])) <= pointerSize &&
               std::abs(p.y() - vertical.toPixel(y[std::size_t(i)])) <= pointerSize;
    };
    const int j = firstAtColumn(series, horizontal, ordered.first, ordered.last, p.x() - pointerSize);
    const int k = firstAtColumn(series, horizontal, j, ordered.last, p.x() + pointerSize + 1);
    // Points j..k-1 lie within reach horizontally; the first of them within reach vertically.
    const std::size_t hit =
        series.yPyramid().findFirst(y, std::size_t(j), std::size_t(k), [&](const ValueExtent& e) {
            const PixelSpan span = pixelSpan(e, vertical);
            return !span.empty() && span.low <= p.y() + pointerSize && span.high >= p.y() - pointerSize;
        });
    if (hit < std::size_t(k))
        return int(hit);
    return ordered.tail >= 0 && covers(ordered.tail) ? ordered.tail : -1;
}

int hitTestSeries(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical, QPoint p,
                  const ColumnMemo* memo)
{
    switch (series.kind()) {
    case Series::Kind::Point:
        return hitTestMarkers(series, horizontal, vertical,
                              static_cast<const PointSeries&>(series).pointerSize(), p);
    case Series::Kind::Line:
        break;
    }
    if (drawnSummarised(series, horizontal))
        return hitTestSummarisedLine(series, horizontal, vertical, p);
    return hitTestLine(series, horizontal, vertical, p, memo);
}

} // namespace kp
