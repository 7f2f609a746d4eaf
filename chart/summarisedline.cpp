/*
 * Decides whether a line is drawn as column means, builds that drawing, and hit-tests it. The
 * drawing goes from visible run to pixel-ordered run to reduced columns, then turns each column
 * with values into one vertex, one mark and one colour. The hit test takes nothing from the
 * drawing: it works out the column under the point and its nearest neighbours again from the
 * series.
 */
#include "chart/summarisedline.h"

#include "chart/columnsummary.h"
#include "chart/hittest.h"
#include "chart/lineseries.h"
#include "chart/reducedcolumns.h"
#include "chart/seriessearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kp {

bool drawnSummarised(const Series& series, const AxisMapper& horizontal)
{
    if (series.kind() != Series::Kind::Line || !series.isXOrdered())
        return false;
    // The cast is valid only because the kind check above has already returned for every other
    // series.
    const double span = static_cast<const LineSeries&>(series).summarySpan();
    const int length = horizontal.length();
    // Compares the X width of one pixel column with the span: a range of 1000 over 500 pixels
    // gives 2, so a span of 1.5 summarises and a span of 2 does not.
    return span > 0 && length > 0 && (horizontal.maximum - horizontal.minimum) / length > span;
}

SummarisedLine summarisedLine(const LineSeries& series, const AxisMapper& horizontal,
                              const AxisMapper& vertical, ReducedColumns* kept)
{
    SummarisedLine drawn;
    const VisibleRun run = visibleRun(series, horizontal.minimum, horizontal.maximum);
    if (run.empty())
        return drawn;
    const PixelOrderedRun ordered = pixelOrderedRun(series, run, horizontal, vertical);
    if (!ordered.usable || ordered.last < ordered.first)
        return drawn;
    ReducedColumns built;
    // With `kept` the columns stay with the caller for its next drawing; `built` lasts for this
    // call only.
    ReducedColumns& reduced = kept ? *kept : built;
    reduced.update(series, ordered.first, ordered.last, horizontal, vertical);
    const std::vector<ReducedColumns::Vertex>& vertices = reduced.vertices();
    const LineSeries::HighestColor& colorOf = series.highestColor();
    const QColor own = toQColor(series.seriesColor());
    QPolygon& points = drawn.means.points;
    points.reserve(qsizetype(reduced.columns().size()));
    bool open = false;
    for (const ReducedColumns::Column& column : reduced.columns()) {
        const ValueSum sum = series.ySum(column.first, column.end);
        // The highest value, from what the reduction found: points and strokes over extents.
        double highest = -std::numeric_limits<double>::infinity();
        for (int k = column.vertexBegin; k < column.vertexEnd; ++k) {
            const ReducedColumns::Vertex& v = vertices[std::size_t(k)];
            if (v.kind == ReducedColumns::Vertex::Kind::Point && std::isfinite(v.y))
                highest = std::max(highest, v.y);
            else if (v.kind == ReducedColumns::Vertex::Kind::Span && v.extent.hasFinite())
                highest = std::max(highest, v.extent.maximum);
        }
        // `highest` is still minus infinity when no vertex gave a finite value; such a column gets
        // neither a vertex nor a mark.
        if (sum.count == 0 || !std::isfinite(highest)) {
            open = false; // missing values only: the line breaks
            continue;
        }
        if (!open) {
            // Each start is an index into `points`: two columns, a gap, then a third column give
            // starts 0 and 2.
            drawn.means.starts.push_back(int(points.size()));
            open = true;
        }
        points.push_back(QPoint(column.pixel, vertical.toPixel(sum.sum / double(sum.count))));
        drawn.marks.push_back(QRect(column.pixel, vertical.toPixel(highest), 1, kHighestMarkRows));
        // One colour is pushed for every mark, the series' own when no valid one is given, so both
        // lists keep the same length.
        const QColor color = colorOf ? colorOf(highest) : QColor();
        drawn.markColors.push_back(color.isValid() ? color : own);
    }
    return drawn;
}

int hitTestSummarisedLine(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical,
                          QPoint p)
{
    const int n = series.count();
    if (n == 0)
        return -1;
    const std::vector<double>& x = series.xValues();
    const int last = std::isinf(x.back()) && x.back() > 0 ? n - 2 : n - 1; // +infinity: in no column
    // The column under P, the one left of it and the one right of it, each with points.
    const int at = firstAtColumn(series, horizontal, 0, last, p.x());
    const auto columnOf = [&](int index) {
        return summariseColumn(series, horizontal, horizontal.toPixel(x[std::size_t(index)]));
    };
    // Any index of a column gives the same pixel, so `at - 1`, the last point of the left column,
    // serves as well as its first.
    const auto vertex = [&](const ColumnSummary& c, int index) {
        return QPoint(horizontal.toPixel(x[std::size_t(index)]), vertical.toPixel(c.mean));
    };
    const bool here = at <= last && horizontal.toPixel(x[std::size_t(at)]) == p.x();
    // When P's column holds no points, the empty range at `at` makes the right neighbour start at
    // the first point beyond P.
    const ColumnSummary centre = here ? columnOf(at) : ColumnSummary{at, at};
    const bool hasLeft = at > 0;
    const bool hasRight = centre.end <= last;
    const ColumnSummary left = hasLeft ? columnOf(at - 1) : ColumnSummary();
    const ColumnSummary right = hasRight ? columnOf(centre.end) : ColumnSummary();
    if (centre.count > 0) {
        const QPoint c = vertex(centre, at);
        if (c == p)
            return centre.first;
        if (left.count > 0 && onSegment(vertex(left, at - 1), c, p))
            return centre.first;
        if (right.count > 0 && onSegment(c, vertex(right, centre.end), p))
            return centre.first;
        return -1;
    }
    // No points under P (or none with a value, which breaks the line): a segment may cross it
    // only when the column holds no points at all.
    if (!here && left.count > 0 && right.count > 0 &&
        onSegment(vertex(left, at - 1), vertex(right, centre.end), p))
        return left.first;
    return -1;
}

} // namespace kp
