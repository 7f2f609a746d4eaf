/*
 * Setters that store their value and report a change of look through changed(), even for an equal
 * value, save where setSummarised finds it was off and stays off.
 */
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

void LineSeries::setSummarised(double span, HighestColor color)
{
    if (!(span > 0) && summarySpan_ == 0 && !highestColor_ && !color)
        return; // off, and off before
    // A negative or NaN span is stored as 0, which means off.
    summarySpan_ = span > 0 ? span : 0.0;
    highestColor_ = std::move(color);
    changed(Change::Look);
}

} // namespace kp
