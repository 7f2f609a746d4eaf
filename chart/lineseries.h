// The fast line series: one polyline through the points in index order, drawn with the line pen
// (the series colour, the pen width and the pen style: solid unless set otherwise, dashed for a
// forecast say). The points' own colours play no part in drawing.
// A long curve may be drawn for reading instead (setSummarised): where a pixel column holds more
// than a given span of X, each column shows the mean of its values as the line and its highest
// value as a short mark in a colour chosen by that value (chart/summarisedline.h).
#pragma once

#include "chart/series.h"

#include <QColor>
#include <Qt>
#include <functional>

namespace kp {

class LineSeries : public Series
{
public:
    LineSeries();

    int penWidth() const { return penWidth_; }
    void setPenWidth(int width);
    Qt::PenStyle penStyle() const { return penStyle_; }
    void setPenStyle(Qt::PenStyle style);

    // The colour of a column's highest-value mark from that value; an invalid colour: the series
    // colour.
    using HighestColor = std::function<QColor(double highest)>;
    // Columns holding more than `span` of X are drawn as their mean and a mark at their highest
    // value in `color`'s colour; a span of 0 (the default) never.
    void setSummarised(double span, HighestColor color);
    double summarySpan() const { return summarySpan_; }
    const HighestColor& highestColor() const { return highestColor_; }

private:
    int penWidth_ = 1;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
    double summarySpan_ = 0.0;
    HighestColor highestColor_;
};

} // namespace kp
