// Where the parts of the chart go for a given size: the title at the top, the legend at the
// right, the plot area with room for the axis labels. Pure geometry from fonts and texts.
#pragma once

#include "chart/axis.h"
#include "chart/chartlook.h"

#include <QRect>
#include <QSize>
#include <QStringList>

class QPaintDevice;

namespace kp {

constexpr int kChartMargin = 8;     // between the widget edge and what is drawn
constexpr int kTitleGap = 6;        // between the title and the plot
constexpr int kLabelGap = 2;        // between a tick's end and its label
constexpr int kLegendGap = 10;      // between the plot and the legend
constexpr int kLegendPadding = 4;   // inside the legend frame
constexpr int kLegendSwatch = 12;   // swatch width; its height is the text height less 2
constexpr int kLegendSwatchGap = 4; // between the swatch and the text
constexpr int kMinPlotExtent = 2;   // the plot is never narrower or lower than this

struct ChartLayout
{
    QSize size;
    QRect title;  // the title lines (empty without a title)
    QRect plot;   // the plot area; the axes run along its left and bottom edges
    QRect legend; // the legend frame (empty without series)
    int legendRowHeight = 0;
};

ChartLayout computeLayout(QSize size, const ChartLook& look, const AxisLook& bottom, const AxisLook& left,
                          const QStringList& legendTexts, const QPaintDevice& device);

// The horizontal and vertical mappers of a plot area for the given ranges.
AxisMapper horizontalMapper(const QRect& plot, double minimum, double maximum);
AxisMapper verticalMapper(const QRect& plot, double minimum, double maximum);

} // namespace kp
