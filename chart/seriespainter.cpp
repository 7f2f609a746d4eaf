#include "chart/seriespainter.h"

#include "chart/dashedstroke.h"
#include "chart/lineseries.h"
#include "chart/pointseries.h"
#include "chart/rectfill.h"
#include "chart/seriessearch.h"
#include "chart/summarisedline.h"
#include "chart/widestroke.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace kp {

namespace {

// Adds points to the pieces of a polyline, which it sizes for at most `capacity` points; cut()
// ends the current piece, finish() trims the polyline to the points added.
class PolylineBuilder
{
public:
    PolylineBuilder(SeriesPolyline& line, int capacity) : line_(line)
    {
        line_.points.resize(capacity);
        begin_ = next_ = line_.points.data();
        end_ = begin_ + capacity;
    }
    void add(QPoint p)
    {
        if (!open_) {
            line_.starts.push_back(int(next_ - begin_));
            open_ = true;
        }
        assert(next_ < end_);
        *next_++ = p;
    }
    void cut() { open_ = false; }
    void finish() { line_.points.resize(next_ - begin_); }

private:
    SeriesPolyline& line_;
    QPoint* begin_ = nullptr;
    QPoint* next_ = nullptr;
    QPoint* end_ = nullptr;
    bool open_ = false;
};

// The rows spanned by a column's points after its first, for the memo.
struct Rows
{
    int low = 0;
    int high = -1;
    void add(int row)
    {
        if (low > high) {
            low = high = row;
        } else {
            low = std::min(low, row);
            high = std::max(high, row);
        }
    }
};

// Fills the memo for the columns the plot shows and one either side.
class MemoWriter
{
public:
    MemoWriter(ColumnMemo* memo, const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical,
               int runEnd)
        : memo_(memo)
    {
        if (!memo_)
            return;
        memo_->series = &series;
        memo_->pointsVersion = series.pointsVersion();
        memo_->horizontal = horizontal;
        memo_->vertical = vertical;
        memo_->firstColumn = std::min(horizontal.startPixel, horizontal.endPixel) - 1;
        const int columns = std::abs(horizontal.length()) + 3;
        memo_->starts.assign(std::size_t(columns + 1), runEnd);
        memo_->rowLow.assign(std::size_t(columns), 0);
        memo_->rowHigh.assign(std::size_t(columns), -1);
        next_ = memo_->firstColumn;
    }
    // The points of `column` start at `first`.
    void reached(int column, int first)
    {
        if (!memo_)
            return;
        for (; next_ <= column && next_ <= memo_->lastColumn() + 1; ++next_) {
            if (next_ >= memo_->firstColumn)
                memo_->starts[std::size_t(next_ - memo_->firstColumn)] = first;
        }
        next_ = std::max(next_, column + 1);
    }
    void rows(int column, const Rows& rows)
    {
        if (memo_ && memo_->covers(column) && rows.low <= rows.high) {
            memo_->rowLow[std::size_t(column - memo_->firstColumn)] = rows.low;
            memo_->rowHigh[std::size_t(column - memo_->firstColumn)] = rows.high;
        }
    }
    bool active() const { return memo_ != nullptr; }

private:
    ColumnMemo* memo_;
    int next_ = 0; // the first column whose start is not yet known
};

} // namespace

SeriesPolyline lineSeriesPolyline(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical,
                                  ColumnMemo* memo, ReducedColumns* kept)
{
    const std::vector<double>& x = series.xValues();
    const std::vector<double>& y = series.yValues();
    const VisibleRun run = visibleRun(series, horizontal.minimum, horizontal.maximum);
    SeriesPolyline line;
    if (run.last - run.first < 1)
        return line;
    // A NaN point breaks the line.
    const auto addPoint = [&](PolylineBuilder& builder, int i) {
        if (std::isnan(y[std::size_t(i)]))
            builder.cut();
        else
            builder.add(QPoint(horizontal.toPixel(x[std::size_t(i)]), vertical.toPixel(y[std::size_t(i)])));
    };
    const PixelOrderedRun ordered = pixelOrderedRun(series, run, horizontal, vertical);
    if (!ordered.usable) {
        PolylineBuilder builder(line, run.last - run.first + 1);
        for (int i = run.first; i <= run.last; ++i)
            addPoint(builder, i);
        builder.finish();
        return line;
    }

    ReducedColumns built;
    ReducedColumns& reduced = kept ? *kept : built;
    reduced.update(series, ordered.first, ordered.last, horizontal, vertical);
    const std::vector<ReducedColumns::Vertex>& vertices = reduced.vertices();
    // Each vertex is one point, a stroke two; and the tail.
    PolylineBuilder builder(line, 2 * int(vertices.size()) + 1);
    MemoWriter writer(memo, series, horizontal, vertical, ordered.last + 1);
    for (const ReducedColumns::Column& column : reduced.columns()) {
        writer.reached(column.pixel, column.first);
        // The rows of what the column adds after its first point.
        Rows rows;
        for (int k = column.vertexBegin; k < column.vertexEnd; ++k) {
            const ReducedColumns::Vertex& v = vertices[std::size_t(k)];
            switch (v.kind) {
            case ReducedColumns::Vertex::Kind::Point:
                builder.add(QPoint(column.pixel, v.low));
                if (v.index != column.first)
                    rows.add(v.low);
                break;
            case ReducedColumns::Vertex::Kind::Span:
                builder.add(QPoint(column.pixel, v.low));
                builder.add(QPoint(column.pixel, v.high));
                rows.add(v.low);
                rows.add(v.high);
                break;
            case ReducedColumns::Vertex::Kind::Cut:
                builder.cut();
                break;
            }
        }
        writer.rows(column.pixel, rows);
    }
    if (ordered.tail >= 0)
        addPoint(builder, ordered.tail);
    builder.finish();
    return line;
}

namespace {

// Whether each point of a polyline is filled on its own as well as stroked.
enum class EveryPoint { AsStroked, Drawn };

// A solid polyline in two calls, however many pieces the gaps cut it into: a reduced column's
// vertical run is one rectangle however many points stand behind it.
void strokeSolidPolyline(QPainter& painter, const SeriesPolyline& line, TColor seriesColor, int width,
                         const QRect& plot, EveryPoint points)
{
    std::vector<QRect> rects;
    rects.reserve(std::size_t(line.points.size()));
    std::vector<QLine> lines;
    for (int k = 0; k < line.pieceCount(); ++k) {
        const int start = line.starts[std::size_t(k)];
        if (width == 1)
            appendOnePixelStroke(line.points.constData() + start, line.pieceEnd(k) - start, rects, lines);
        else
            appendWideStroke(line.points.constData() + start, line.pieceEnd(k) - start, width, rects);
    }
    if (points == EveryPoint::Drawn && width == 1) {
        for (const QPoint& p : line.points)
            rects.push_back(QRect(p, QSize(1, 1)));
    }
    const QColor color = toQColor(seriesColor);
    fillRects(painter, rects.data(), int(rects.size()), color, plot);
    if (!lines.empty()) {
        painter.setPen(QPen(color, 1, Qt::SolidLine, Qt::FlatCap));
        painter.drawLines(lines.data(), int(lines.size()));
    }
}

// The summarised drawing (chart/summarisedline.h): the marks, then the mean line over them in the
// series colour and pen width, solid.
void paintSummarisedLine(QPainter& painter, const LineSeries& series, const AxisMapper& horizontal,
                         const AxisMapper& vertical, const QRect& plot, ReducedColumns* kept)
{
    const SummarisedLine drawn = summarisedLine(series, horizontal, vertical, kept);
    painter.save();
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The marks a colour at a time.
    for (std::size_t k = 0; k < drawn.marks.size();) {
        std::size_t end = k + 1;
        while (end < drawn.marks.size() && drawn.markColors[end] == drawn.markColors[k])
            ++end;
        fillRects(painter, drawn.marks.data() + k, int(end - k), drawn.markColors[k], plot);
        k = end;
    }
    // Each column's mean itself too, which a one-pixel stroke may leave out at a segment's end.
    strokeSolidPolyline(painter, drawn.means, series.seriesColor(), std::max(1, series.penWidth()), plot,
                        EveryPoint::Drawn);
    painter.restore();
}

} // namespace

void paintLineSeries(QPainter& painter, const LineSeries& series, const AxisMapper& horizontal,
                     const AxisMapper& vertical, const QRect& plot, ColumnMemo* memo, ReducedColumns* kept)
{
    if (drawnSummarised(series, horizontal)) {
        paintSummarisedLine(painter, series, horizontal, vertical, plot, kept);
        return;
    }
    const SeriesPolyline line = lineSeriesPolyline(series, horizontal, vertical, memo, kept);
    if (line.points.size() < 2)
        return;

    painter.save();
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int width = std::max(1, series.penWidth());
    if (series.penStyle() != Qt::SolidLine) {
        strokeStyledPolyline(painter, line, series.seriesColor(), width, series.penStyle());
        painter.restore();
        return;
    }
    strokeSolidPolyline(painter, line, series.seriesColor(), width, plot, EveryPoint::AsStroked);
    painter.restore();
}

void paintPointSeries(QPainter& painter, const PointSeries& series, const AxisMapper& horizontal,
                      const AxisMapper& vertical, const QRect& plot)
{
    const std::vector<double>& x = series.xValues();
    const std::vector<double>& y = series.yValues();
    const VisibleRun run = visibleRun(series, horizontal.minimum, horizontal.maximum);
    const int size = series.pointerSize();

    painter.save();
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    for (int i = run.first; i <= run.last; ++i) {
        if (std::isnan(y[std::size_t(i)]))
            continue; // a missing value
        const int cx = horizontal.toPixel(x[std::size_t(i)]);
        const int cy = vertical.toPixel(y[std::size_t(i)]);
        painter.setBrush(toQColor(series.colorAt(i)));
        // With a one-pixel outline this covers cx - size to cx + size in both directions.
        painter.drawRect(QRect(cx - size, cy - size, 2 * size, 2 * size));
    }
    painter.restore();
}

void paintSeries(QPainter& painter, const Series& series, const AxisMapper& horizontal,
                 const AxisMapper& vertical, const QRect& plot, ColumnMemo* memo, ReducedColumns* kept)
{
    switch (series.kind()) {
    case Series::Kind::Line:
        paintLineSeries(painter, static_cast<const LineSeries&>(series), horizontal, vertical, plot, memo, kept);
        break;
    case Series::Kind::Point:
        paintPointSeries(painter, static_cast<const PointSeries&>(series), horizontal, vertical, plot);
        break;
    }
}

} // namespace kp
