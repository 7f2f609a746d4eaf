// The fast line series: one polyline through the points in index order, drawn with the line pen
// (the series colour and the pen width). The points' own colours play no part in drawing.
#pragma once

#include "chart/series.h"

namespace kp {

class LineSeries : public Series
{
public:
    LineSeries();

    int penWidth() const { return penWidth_; }
    void setPenWidth(int width);

private:
    int penWidth_ = 1;
};

} // namespace kp
