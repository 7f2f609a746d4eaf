/*
 * Keeps one axis's look and range settings and leaves the layout to its chart. Each setter stores
 * its values first and then tells the chart, through rangeChanged() for the range and
 * settingChanged() for the look and the calendar. The current range and the pixel conversions are
 * read from the mapper the chart holds for this axis, not from the stored fixed range.
 */
#include "chart/axis.h"

#include "chart/chart.h"
#include "platform/numbers.h"

namespace kp {
namespace {

constexpr int kDefaultFontPoints = 8;
constexpr const char* kDefaultFace = "Arial";

} // namespace

// The chart is a bare pointer used without a check, so it must not be null and must outlive the
// axis.
Axis::Axis(Chart* chart, Position position) : chart_(chart), position_(position)
{
    look_.labelsFont = makeFont(QString::fromLatin1(kDefaultFace), kDefaultFontPoints);
}

double Axis::minimum() const
{
    return mapper().minimum;
}

double Axis::maximum() const
{
    return mapper().maximum;
}

const AxisMapper& Axis::mapper() const
{
    return chart_->axisMapper(*this);
}

void Axis::setMinMax(double minimum, double maximum)
{
    automatic_ = false;
    fixedMin_ = minimum;
    fixedMax_ = maximum;
    chart_->rangeChanged();
}

// The fixed bounds keep their old values, which do not count while the axis is automatic.
void Axis::setAutomatic()
{
    automatic_ = true;
    chart_->rangeChanged();
}

double Axis::calcPosPoint(int pixel) const
{
    return mapper().toValue(pixel);
}

// Rounds to a whole pixel, so converting back with calcPosPoint() can differ from the value by up
// to half a pixel's worth.
int Axis::calcPosValue(double value) const
{
    return mapper().toPixel(value);
}

QString Axis::labelText(double value) const
{
    return formatAxisValue(value, chart_->formatSettings());
}

const FormatSettings& Axis::formatSettings() const
{
    return chart_->formatSettings();
}

void Axis::setCalendar(const CalendarScale& scale)
{
    // Setting an equal scale again does not disturb the chart.
    if (scale == calendar_)
        return;
    calendar_ = scale;
    chart_->settingChanged();
}

void Axis::setAxisColor(TColor color)
{
    look_.axisColor = color;
    chart_->settingChanged();
}

void Axis::setAxisWidth(int width)
{
    look_.axisWidth = width;
    chart_->settingChanged();
}

void Axis::setLabelsFont(const QFont& font, TColor color)
{
    look_.labelsFont = font;
    look_.labelsColor = color;
    chart_->settingChanged();
}

void Axis::setLabelsAngle(int degrees)
{
    look_.labelsAngle = degrees;
    chart_->settingChanged();
}

void Axis::setTickLength(int length)
{
    look_.tickLength = length;
    chart_->settingChanged();
}

void Axis::setTicksWidth(int width)
{
    look_.ticksWidth = width;
    chart_->settingChanged();
}

void Axis::setTicksInnerLength(int length)
{
    look_.ticksInnerLength = length;
    chart_->settingChanged();
}

void Axis::setTicksInnerWidth(int width)
{
    look_.ticksInnerWidth = width;
    chart_->settingChanged();
}

void Axis::setGridVisible(bool visible)
{
    look_.gridVisible = visible;
    chart_->settingChanged();
}

} // namespace kp
