/*
 * Fills a rectangle one pixel wide, so the painter's pen plays no part.
 */
#include "chart/nowline.h"

#include <QPainter>
#include <cmath>

namespace kp {

void paintNowLine(QPainter& painter, const NowLine& line, const AxisMapper& horizontal, const QRect& plot)
{
    if (!std::isfinite(line.x))
        return;
    const int column = horizontal.toPixel(line.x);
    // QRect's right() is the last column inside the plot, so a line there is still drawn.
    if (column < plot.left() || column > plot.right())
        return;
    painter.fillRect(QRect(column, plot.top(), 1, plot.height()), toQColor(line.color));
}

} // namespace kp
