// The fast line series: one polyline through the points in index order, drawn with the line pen
// (the series colour, the pen width and the pen style: solid unless set otherwise, dashed for a
// forecast say). The points' own colours play no part in drawing.
#pragma once

#include "chart/series.h"

#include <Qt>

namespace kp {

class LineSeries : public Series
{
public:
    LineSeries();

    int penWidth() const { return penWidth_; }
    void setPenWidth(int width);
    Qt::PenStyle penStyle() const { return penStyle_; }
    void setPenStyle(Qt::PenStyle style);

private:
    int penWidth_ = 1;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
};

} // namespace kp
