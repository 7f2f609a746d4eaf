// The point series: one square marker per point, filled with the point's colour and outlined in
// black, reaching pointerSize() pixels each side of the point. The automatic axis ranges leave
// room for a whole marker at the edges.
#pragma once

#include "chart/series.h"

namespace kp {

constexpr int kDefaultPointerSize = 4;

class PointSeries : public Series
{
public:
    PointSeries();

    int pointerSize() const { return pointerSize_; }
    void setPointerSize(int size);

private:
    int pointerSize_ = kDefaultPointerSize;
};

} // namespace kp
