#include "chart/hittest.h"

#include "chart/pointseries.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace kp {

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
    for (int i = run.first; i <= run.last; ++i) {
        const auto at = std::size_t(i);
        const QPoint b(horizontal.toPixel(x[at]), vertical.toPixel(y[at]));
        if (b == p)
            return i;
        if (i > run.first && onSegment(previous, b, p))
            return i - 1;
        previous = b;
    }
    return -1;
}

int hitTestLine(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical, QPoint p)
{
    const std::vector<double>& x = series.xValues();
    const std::vector<double>& y = series.yValues();
    const VisibleRun run = visibleRun(series, horizontal.minimum, horizontal.maximum);
    const PixelOrderedRun ordered = pixelOrderedRun(series, run, horizontal, vertical);
    if (!ordered.usable)
        return hitTestLineScan(x, y, horizontal, vertical, p);

    const auto pixelY = [&](int i) { return vertical.toPixel(y[std::size_t(i)]); };
    const auto pixel = [&](int i) { return QPoint(horizontal.toPixel(x[std::size_t(i)]), pixelY(i)); };
    // The rule for one point, as the scan applies it.
    const auto rule = [&](int i) {
        const QPoint b = pixel(i);
        if (b == p)
            return i;
        if (i > run.first && onSegment(pixel(i - 1), b, p))
            return i - 1;
        return -1;
    };

    // Only points at P's column can match by the point rule, and only a segment whose ends lie at
    // or either side of P's column can hold P; every earlier point lies left of the column. The
    // last reduced drawing at this mapping may already know where the column's points start.
    const ColumnMemo& memo = series.columnMemo();
    const bool known = memo.matches(series.pointsVersion(), horizontal, vertical) && memo.covers(p.x());
    const auto at = [&](int column) { return memo.starts[std::size_t(column - memo.firstColumn)]; };
    const int j = known ? at(p.x()) : firstAtColumn(series, horizontal, ordered.first, ordered.last, p.x());
    if (j <= ordered.last) {
        if (const int hit = rule(j); hit != -1)
            return hit;
        // The first point right of P's column.
        const int k = known ? at(p.x() + 1) : firstAtColumn(series, horizontal, j, ordered.last, p.x() + 1);
        if (k > j + 1) {
            // Points j..k-1 share P's column; each segment between two of them is vertical, so it
            // holds P exactly when it reaches P's row from j's side. The first point at or past
            // that row ends the first such segment; where the rows of the points after j (known
            // from the drawing) do not reach P's row, there is none.
            const bool downwards = pixelY(j) < p.y();
            const std::size_t c = std::size_t(p.x() - memo.firstColumn);
            const bool rowsReached =
                !known || (memo.rowLow[c] <= memo.rowHigh[c] &&
                           (downwards ? memo.rowHigh[c] >= p.y() : memo.rowLow[c] <= p.y()));
            const std::size_t reached =
                !rowsReached
                    ? std::size_t(k)
                    : series.yPyramid().findFirst(
                          y, std::size_t(j + 1), std::size_t(k), [&](const ValueExtent& e) {
                              const PixelSpan span = pixelSpan(e, vertical);
                              return !span.empty() && (downwards ? span.high >= p.y() : span.low <= p.y());
                          });
            if (reached < std::size_t(k)) {
                const int i = int(reached);
                return pixelY(i) == p.y() ? i : i - 1;
            }
        }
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
        return std::abs(p.x() - horizontal.toPixel(x[std::size_t(i)])) <= pointerSize &&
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

int hitTestSeries(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical, QPoint p)
{
    switch (series.kind()) {
    case Series::Kind::Point:
        return hitTestMarkers(series, horizontal, vertical,
                              static_cast<const PointSeries&>(series).pointerSize(), p);
    case Series::Kind::Line:
        break;
    }
    return hitTestLine(series, horizontal, vertical, p);
}

} // namespace kp
