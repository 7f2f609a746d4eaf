#include "chart/seriespainter.h"

#include "chart/hittest.h"
#include "chart/lineseries.h"
#include "chart/pointseries.h"

#include <QPainter>
#include <QPolygon>

namespace kp {

void paintLineSeries(QPainter& painter, const LineSeries& series, const AxisMapper& horizontal,
                     const AxisMapper& vertical, const QRect& plot)
{
    const std::vector<double>& x = series.xValues();
    const std::vector<double>& y = series.yValues();
    const VisibleRun run = visibleRun(x, horizontal.minimum, horizontal.maximum);
    if (run.last - run.first < 1)
        return;
    QPolygon line;
    line.reserve(run.last - run.first + 1);
    for (int i = run.first; i <= run.last; ++i)
        line.append(QPoint(horizontal.toPixel(x[std::size_t(i)]), vertical.toPixel(y[std::size_t(i)])));

    painter.save();
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int width = std::max(1, series.penWidth());
    painter.setPen(QPen(toQColor(series.seriesColor()), width, Qt::SolidLine,
                        width > 1 ? Qt::RoundCap : Qt::FlatCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
    painter.restore();
}

void paintPointSeries(QPainter& painter, const PointSeries& series, const AxisMapper& horizontal,
                      const AxisMapper& vertical, const QRect& plot)
{
    const std::vector<double>& x = series.xValues();
    const std::vector<double>& y = series.yValues();
    const VisibleRun run = visibleRun(x, horizontal.minimum, horizontal.maximum);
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
