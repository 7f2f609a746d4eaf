#include "chart/seriespainter.h"

#include "chart/lineseries.h"
#include "chart/pointseries.h"
#include "chart/seriessearch.h"
#include "chart/widestroke.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kp {

namespace {

// Appends points to the pieces of a polyline; cut() ends the current piece.
class PolylineBuilder
{
public:
    explicit PolylineBuilder(SeriesPolyline& line) : line_(line) {}
    void add(QPoint p)
    {
        if (!open_) {
            line_.starts.push_back(int(line_.points.size()));
            open_ = true;
        }
        line_.points.append(p);
    }
    void cut() { open_ = false; }

private:
    SeriesPolyline& line_;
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
    void add(const PixelSpan& span)
    {
        if (!span.empty()) {
            add(span.low);
            add(span.high);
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

bool isGap(const ValueExtent& e)
{
    return e.gap;
}

} // namespace

SeriesPolyline lineSeriesPolyline(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical,
                                  ColumnMemo* memo)
{
    const std::vector<double>& x = series.xValues();
    const std::vector<double>& y = series.yValues();
    const VisibleRun run = visibleRun(series, horizontal.minimum, horizontal.maximum);
    SeriesPolyline line;
    if (run.last - run.first < 1)
        return line;
    PolylineBuilder builder(line);
    const auto pixel = [&](int i) {
        return QPoint(horizontal.toPixel(x[std::size_t(i)]), vertical.toPixel(y[std::size_t(i)]));
    };
    // A NaN point breaks the line.
    const auto addPoint = [&](int i) {
        if (std::isnan(y[std::size_t(i)]))
            builder.cut();
        else
            builder.add(pixel(i));
    };
    const PixelOrderedRun ordered = pixelOrderedRun(series, run, horizontal, vertical);
    if (!ordered.usable) {
        line.points.reserve(run.last - run.first + 1);
        for (int i = run.first; i <= run.last; ++i)
            addPoint(i);
        return line;
    }
    const MinMaxPyramid& pyramid = series.yPyramid();
    const auto span = [&](int first, int end) { return pixelSpan(series.yExtent(first, end), vertical); };
    // A run [a, b) of one column without NaN points: its first point, the rows between, its last.
    const auto reduce = [&](int column, int a, int b) {
        if (b - a <= 2) {
            for (int i = a; i < b; ++i)
                builder.add(pixel(i));
            return;
        }
        const PixelSpan inner = span(a + 1, b - 1);
        builder.add(pixel(a));
        builder.add(QPoint(column, inner.low));
        builder.add(QPoint(column, inner.high));
        builder.add(pixel(b - 1));
    };

    MemoWriter writer(memo, series, horizontal, vertical, ordered.last + 1);
    for (int first = ordered.first; first <= ordered.last;) {
        const int end = columnEnd(series, horizontal, first, ordered.last);
        const int column = horizontal.toPixel(x[std::size_t(first)]);
        writer.reached(column, first);
        Rows rows;
        if (end - first <= kDirectPointsPerColumn) {
            for (int i = first; i < end; ++i) {
                addPoint(i);
                if (i > first && !std::isnan(y[std::size_t(i)]))
                    rows.add(vertical.toPixel(y[std::size_t(i)]));
            }
        } else {
            const int drawnBefore = int(line.points.size());
            // The points between the first and the last, and whether a NaN stands in the column.
            const ValueExtent inner = series.yExtent(first + 1, end - 1);
            if (!inner.gap && !std::isnan(y[std::size_t(first)]) && !std::isnan(y[std::size_t(end - 1)])) {
                const PixelSpan rowsBetween = pixelSpan(inner, vertical);
                builder.add(pixel(first));
                builder.add(QPoint(column, rowsBetween.low));
                builder.add(QPoint(column, rowsBetween.high));
                builder.add(pixel(end - 1));
            } else {
                const int gapFirst = int(pyramid.findFirst(y, std::size_t(first), std::size_t(end), isGap));
                const int gapLast = int(pyramid.findLast(y, std::size_t(first), std::size_t(end), isGap));
                reduce(column, first, gapFirst);
                builder.cut();
                if (gapLast > gapFirst + 1) {
                    const PixelSpan middle = span(gapFirst + 1, gapLast);
                    if (!middle.empty()) {
                        builder.add(QPoint(column, middle.low));
                        builder.add(QPoint(column, middle.high));
                        builder.cut();
                    }
                }
                reduce(column, gapLast + 1, end);
            }
            // What was added stands for the rows of every point after the first: the first and
            // last point of each run and the topmost and bottommost row between them.
            const int firstDrawn = drawnBefore + (std::isnan(y[std::size_t(first)]) ? 0 : 1);
            for (int k = firstDrawn; k < int(line.points.size()); ++k)
                rows.add(line.points[k].y());
        }
        writer.rows(column, rows);
        first = end;
    }
    if (ordered.tail >= 0)
        addPoint(ordered.tail);
    return line;
}

void paintLineSeries(QPainter& painter, const LineSeries& series, const AxisMapper& horizontal,
                     const AxisMapper& vertical, const QRect& plot, ColumnMemo* memo)
{
    const SeriesPolyline line = lineSeriesPolyline(series, horizontal, vertical, memo);
    if (line.points.size() < 2)
        return;

    painter.save();
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int width = std::max(1, series.penWidth());
    if (width == 1) {
        painter.setPen(QPen(toQColor(series.seriesColor()), 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        for (int k = 0; k < line.pieceCount(); ++k) {
            const int start = line.starts[std::size_t(k)];
            const int count = line.pieceEnd(k) - start;
            if (count >= 2)
                painter.drawPolyline(line.points.constData() + start, count);
        }
    } else {
        // A wide line is filled column by column as rectangles, all in one call: a reduced
        // column's vertical run is one rectangle however many points stand behind it.
        std::vector<QRect> rects;
        rects.reserve(std::size_t(line.points.size()));
        for (int k = 0; k < line.pieceCount(); ++k) {
            const int start = line.starts[std::size_t(k)];
            appendWideStroke(line.points.constData() + start, line.pieceEnd(k) - start, width, rects);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(series.seriesColor()));
        painter.drawRects(rects.data(), int(rects.size()));
    }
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
                 const AxisMapper& vertical, const QRect& plot, ColumnMemo* memo)
{
    switch (series.kind()) {
    case Series::Kind::Line:
        paintLineSeries(painter, static_cast<const LineSeries&>(series), horizontal, vertical, plot, memo);
        break;
    case Series::Kind::Point:
        paintPointSeries(painter, static_cast<const PointSeries&>(series), horizontal, vertical, plot);
        break;
    }
}

} // namespace kp
