/*
 * Joins a polyline's pieces into one painter path and strokes it with a styled pen.
 */
#include "chart/dashedstroke.h"

#include <QPainter>
#include <QPainterPath>

namespace kp {

void strokeStyledPolyline(QPainter& painter, const SeriesPolyline& line, TColor color, int width,
                          Qt::PenStyle style)
{
    QPainterPath path;
    for (int k = 0; k < line.pieceCount(); ++k) {
        const int start = line.starts[std::size_t(k)];
        // Starts a new subpath, so no stroke bridges the gap between pieces.
        path.moveTo(line.points[start]);
        for (int i = start + 1; i < line.pieceEnd(k); ++i)
            path.lineTo(line.points[i]);
    }
    // drawPath would otherwise fill the path with the painter's current brush.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(toQColor(color), width, style, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(path);
}

} // namespace kp
