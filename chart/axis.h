// A chart axis (bottom or left): its look, its range (automatic over the series' points, or as the
// user zoomed or scrolled), the value<->pixel mapper of the last layout, and label texts.
#pragma once

#include "chart/axismapper.h"
#include "chart/calendarticks.h"
#include "platform/colors.h"

#include <QFont>
#include <QString>

namespace kp {

class Chart;

// What the axis looks like. Defaults are the component's own.
struct AxisLook
{
    TColor axisColor = clBlack;
    int axisWidth = 2;
    QFont labelsFont;
    TColor labelsColor = clBlack;
    int labelsAngle = 0; // degrees, counter-clockwise; 90 reads upwards
    int tickLength = 4;  // outer ticks
    int ticksWidth = 1;
    int ticksInnerLength = 0; // inner ticks are not drawn by default
    int ticksInnerWidth = 1;
    bool gridVisible = true;
    TColor gridColor = clGray;
};

class Axis
{
public:
    enum class Position { Bottom, Left };

    Axis(Chart* chart, Position position);

    Position position() const { return position_; }
    bool isVertical() const { return position_ == Position::Left; }

    // The current range: the automatic range of the last layout, or the zoomed/scrolled one.
    double minimum() const;
    double maximum() const;
    bool isAutomatic() const { return automatic_; }
    // Sets a fixed range (as zooming and scrolling do) and lays the chart out again at once.
    void setMinMax(double minimum, double maximum);
    // Back to the automatic range (laid out again at once).
    void setAutomatic();

    // Pixel -> value and value -> pixel through the axis's mapper (0 for an axis of no length).
    double calcPosPoint(int pixel) const;
    int calcPosValue(double value) const;
    // The mapper of the chart's last layout (laid out on demand before the first paint).
    const AxisMapper& mapper() const;

    // The label text of a value: "#,##0.###" with the chart's format settings.
    QString labelText(double value) const;
    const FormatSettings& formatSettings() const;

    // Labels on calendar boundaries (chart/calendarticks.h) in place of numbers or point labels
    // while the scale is enabled; off by default. The value texts (labelText) stay numbers.
    const CalendarScale& calendar() const { return calendar_; }
    void setCalendar(const CalendarScale& scale);

    const AxisLook& look() const { return look_; }
    void setAxisColor(TColor color);
    void setAxisWidth(int width);
    void setLabelsFont(const QFont& font, TColor color);
    void setLabelsAngle(int degrees);
    void setTickLength(int length);
    void setTicksWidth(int width);
    void setTicksInnerLength(int length);
    void setTicksInnerWidth(int width);
    void setGridVisible(bool visible);

private:
    friend class Chart;
    friend class ChartRenderer;

    Chart* chart_;
    Position position_;
    AxisLook look_;
    bool automatic_ = true;
    double fixedMin_ = 0.0; // the range while not automatic
    double fixedMax_ = 1.0;
    CalendarScale calendar_;
};

} // namespace kp
