/*
 * Stores the marker size as given and reports each call as a change of look.
 */
#include "chart/pointseries.h"

namespace kp {

PointSeries::PointSeries() : Series(Kind::Point) {}

void PointSeries::setPointerSize(int size)
{
    pointerSize_ = size;
    changed(Change::Look);
}

} // namespace kp
