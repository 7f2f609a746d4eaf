// Painting of the series, apart from the widget: each function draws one series through the axes'
// mappers, clipped to the plot rectangle. A line series is reduced per pixel column to the points
// that decide what the column shows, so drawing it costs the plot's width, not the point count. A
// point whose Y is NaN is a missing value: it is not drawn, and no line runs into or out of it.
#pragma once

#include "chart/axismapper.h"
#include "chart/columnmemo.h"
#include "chart/reducedcolumns.h"

#include <QPolygon>
#include <QRect>
#include <vector>

class QPainter;

namespace kp {

class Series;
class LineSeries;
class PointSeries;

// The lines a line series is drawn as, as polylines drawn one after the other (pieces).
struct SeriesPolyline
{
    QPolygon points;
    std::vector<int> starts; // starts[k]: the index in `points` of piece k's first point

    int pieceCount() const { return int(starts.size()); }
    int pieceEnd(int k) const { return k + 1 < pieceCount() ? starts[std::size_t(k) + 1] : int(points.size()); }
    // Piece k as a polygon of its own.
    QPolygon piece(int k) const { return points.mid(starts[std::size_t(k)], pieceEnd(k) - starts[std::size_t(k)]); }
};

// The polyline a line series is drawn as: the pixels of its visible points in index order, broken
// (a new piece begins) at every NaN point, except that a pixel column holding more than
// kDirectPointsPerColumn points of an X-ordered series is reduced to its first point, its topmost
// and bottommost pixel (from the series' Y pyramid) and its last point. Within one column every
// segment of the full polyline is vertical, so the column shows the same pixels; the segments
// between columns are the full polyline's own. A reduced column that holds NaN points is drawn as
// the piece up to its first NaN, the piece after its last NaN, and between them one vertical
// stroke over the rows of the points there, on its own: so no segment ever joins the two
// neighbours of a NaN point, though gaps within one column may be covered by that stroke.
// When `memo` is given, it is filled with what was found per column at these mappers. The columns
// are reduced in `kept` when it is given, which keeps them for the next drawing of this series
// (see ReducedColumns), and otherwise anew.
SeriesPolyline lineSeriesPolyline(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical,
                                  ColumnMemo* memo = nullptr, ReducedColumns* kept = nullptr);

// The polyline above with the series colour and pen width, no antialiasing; a pen style other than
// solid strokes it as a path with that style (chart/dashedstroke.h). `memo` and `kept` as above.
void paintLineSeries(QPainter& painter, const LineSeries& series, const AxisMapper& horizontal,
                     const AxisMapper& vertical, const QRect& plot, ColumnMemo* memo = nullptr,
                     ReducedColumns* kept = nullptr);

// One square per visible point whose Y is not NaN, pointerSize pixels each side, filled with the
// point's colour and outlined in black.
void paintPointSeries(QPainter& painter, const PointSeries& series, const AxisMapper& horizontal,
                      const AxisMapper& vertical, const QRect& plot);

// Dispatches on the series kind; `memo` and `kept` serve a line series as above.
void paintSeries(QPainter& painter, const Series& series, const AxisMapper& horizontal,
                 const AxisMapper& vertical, const QRect& plot, ColumnMemo* memo = nullptr,
                 ReducedColumns* kept = nullptr);

} // namespace kp
