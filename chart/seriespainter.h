// Painting of the series, apart from the widget: each function draws one series through the axes'
// mappers, clipped to the plot rectangle. A line series is reduced per pixel column to the points
// that decide what the column shows, so drawing it costs the plot's width, not the point count.
#pragma once

#include "chart/axismapper.h"

#include <QPolygon>
#include <QRect>

class QPainter;

namespace kp {

class Series;
class LineSeries;
class PointSeries;

// A pixel column holding at most this many points has each of them drawn.
constexpr int kDirectPointsPerColumn = 4;

// The polyline a line series is drawn as: the pixels of its visible points in index order, except
// that a pixel column holding more than kDirectPointsPerColumn points of an X-ordered series
// is reduced to its first point, its topmost and bottommost pixel (from the series' Y pyramid)
// and its last point. Within one column every segment of the full polyline is vertical, so the
// column shows the same pixels; the segments between columns are the full polyline's own.
QPolygon lineSeriesPolyline(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical);

// The polyline above with the series colour and pen width, no antialiasing.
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
