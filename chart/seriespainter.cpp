#include "chart/seriespainter.h"

#include "chart/lineseries.h"
#include "chart/pointseries.h"
#include "chart/seriessearch.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>

namespace kp {

QPolygon lineSeriesPolyline(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical)
{
    const std::vector<double>& x = series.xValues();
    const std::vector<double>& y = series.yValues();
    const VisibleRun run = visibleRun(series, horizontal.minimum, horizontal.maximum);
    QPolygon line;
    if (run.last - run.first < 1)
        return line;
    const auto add = [&](int i) {
        line.append(QPoint(horizontal.toPixel(x[std::size_t(i)]), vertical.toPixel(y[std::size_t(i)])));
    };
    const PixelOrderedRun ordered = pixelOrderedRun(series, run, horizontal, vertical);
    if (!ordered.usable) {
        line.reserve(run.last - run.first + 1);
        for (int i = run.first; i <= run.last; ++i)
            add(i);
        return line;
    }
    // Remembers, for the columns the plot shows and one either side, where each column's points
    // start and which rows its points after the first span.
    ColumnMemo& memo = series.columnMemo();
    memo.pointsVersion = series.pointsVersion();
    memo.horizontal = horizontal;
    memo.vertical = vertical;
    memo.firstColumn = std::min(horizontal.startPixel, horizontal.endPixel) - 1;
    const int memoColumns = std::abs(horizontal.length()) + 3;
    memo.starts.assign(std::size_t(memoColumns + 1), ordered.last + 1);
    memo.rowLow.assign(std::size_t(memoColumns), 0);
    memo.rowHigh.assign(std::size_t(memoColumns), -1);
    int nextColumn = memo.firstColumn; // the first column whose start is not yet known
    const auto reached = [&](int column, int first) {
        for (; nextColumn <= column && nextColumn <= memo.lastColumn() + 1; ++nextColumn) {
            if (nextColumn >= memo.firstColumn)
                memo.starts[std::size_t(nextColumn - memo.firstColumn)] = first;
        }
        nextColumn = std::max(nextColumn, column + 1);
    };
    const auto rows = [&](int column, int low, int high) {
        if (memo.covers(column) && low <= high) {
            memo.rowLow[std::size_t(column - memo.firstColumn)] = low;
            memo.rowHigh[std::size_t(column - memo.firstColumn)] = high;
        }
    };

    for (int first = ordered.first; first <= ordered.last;) {
        const int end = columnEnd(series, horizontal, first, ordered.last);
        const int column = horizontal.toPixel(x[std::size_t(first)]);
        reached(column, first);
        if (end - first <= kDirectPointsPerColumn) {
            int low = 0;
            int high = -1;
            for (int i = first; i < end; ++i) {
                add(i);
                const int row = line.back().y();
                if (i == first + 1) {
                    low = high = row;
                } else if (i > first) {
                    low = std::min(low, row);
                    high = std::max(high, row);
                }
            }
            rows(column, low, high);
        } else {
            const PixelSpan inner = pixelSpan(series.yExtent(first + 1, end - 1), vertical);
            add(first);
            line.append(QPoint(column, inner.low));
            line.append(QPoint(column, inner.high));
            add(end - 1);
            const int lastRow = line.back().y();
            rows(column, std::min(inner.low, lastRow), std::max(inner.high, lastRow));
        }
        first = end;
    }
    if (ordered.tail >= 0)
        add(ordered.tail);
    return line;
}

void paintLineSeries(QPainter& painter, const LineSeries& series, const AxisMapper& horizontal,
                     const AxisMapper& vertical, const QRect& plot)
{
    const QPolygon line = lineSeriesPolyline(series, horizontal, vertical);
    if (line.size() < 2)
        return;

    painter.save();
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int width = std::max(1, series.penWidth());
    painter.setPen(QPen(toQColor(series.seriesColor()), width, Qt::SolidLine,
                        width > 1 ? Qt::RoundCap : Qt::FlatCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (width == 1) {
        painter.drawPolyline(line);
    } else {
        std::vector<QLine> segments;
        segments.reserve(std::size_t(line.size()));
        for (qsizetype i = 1; i < line.size(); ++i)
            segments.emplace_back(line[i - 1], line[i]);
        painter.drawLines(segments.data(), int(segments.size()));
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
        const int cx = horizontal.toPixel(x[std::size_t(i)]);
        const int cy = vertical.toPixel(y[std::size_t(i)]);
        painter.setBrush(toQColor(series.colorAt(i)));
        // With a one-pixel outline this covers cx - size to cx + size in both directions.
        painter.drawRect(QRect(cx - size, cy - size, 2 * size, 2 * size));
    }
    painter.restore();
}

void paintSeries(QPainter& painter, const Series& series, const AxisMapper& horizontal,
                 const AxisMapper& vertical, const QRect& plot)
{
    switch (series.kind()) {
    case Series::Kind::Line:
        paintLineSeries(painter, static_cast<const LineSeries&>(series), horizontal, vertical, plot);
        break;
    case Series::Kind::Point:
        paintPointSeries(painter, static_cast<const PointSeries&>(series), horizontal, vertical, plot);
        break;
    }
}

} // namespace kp
