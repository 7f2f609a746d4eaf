#include "chart/lineseries.h"

namespace kp {

LineSeries::LineSeries() : Series(Kind::Line) {}

void LineSeries::setPenWidth(int width)
{
    penWidth_ = width;
    changed(Change::Look);
}

void LineSeries::setPenStyle(Qt::PenStyle style)
{
    penStyle_ = style;
    changed(Change::Look);
}

} // namespace kp
