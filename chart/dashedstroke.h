// A line series drawn with a pen that is not solid (a dashed forecast, say): its polyline's pieces
// stroked as one painter path with that pen style, so the dash pattern runs on along each piece
// across its vertices. Meant for series of some hundreds of points at most; a solid line keeps the
// fast path of rectangles and lines (chart/widestroke.h).
#pragma once

#include "chart/seriespainter.h"
#include "platform/colors.h"

#include <Qt>

class QPainter;

namespace kp {

// Strokes each piece of `line` with a `width`-pixel pen of `style` in `color`, flat ends, no
// antialiasing.
void strokeStyledPolyline(QPainter& painter, const SeriesPolyline& line, TColor color, int width,
                          Qt::PenStyle style);

} // namespace kp
