// Painting of the series, apart from the widget: each function draws one series through the axes'
// mappers, clipped to the plot rectangle.
#pragma once

#include "chart/axismapper.h"

#include <QRect>

class QPainter;

namespace kp {

class Series;
class LineSeries;
class PointSeries;

// One polyline through the visible points in index order, with the series colour and pen width,
// no antialiasing.
void paintLineSeries(QPainter& painter, const LineSeries& series, const AxisMapper& horizontal,
                     const AxisMapper& vertical, const QRect& plot);

// One square per visible point, pointerSize pixels each side, filled with the point's colour and
// outlined in black.
void paintPointSeries(QPainter& painter, const PointSeries& series, const AxisMapper& horizontal,
                      const AxisMapper& vertical, const QRect& plot);

// Dispatches on the series kind.
void paintSeries(QPainter& painter, const Series& series, const AxisMapper& horizontal,
                 const AxisMapper& vertical, const QRect& plot);

} // namespace kp
