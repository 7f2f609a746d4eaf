/*
 * Divides the chart's area by taking strips off its edges: the title lowers the top, the legend
 * moves the right edge in, and the axis labels take room at the bottom and left. The plot gets
 * what remains, and the two mapper functions tie axis ranges to its pixels. Text is measured for
 * the device passed in, so the sizes hold for painting on that device.
 */
#include "chart/chartlayout.h"

#include <QFontMetrics>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace kp {
namespace {

// Stands for the widest number label when labels are not turned by a quarter turn.
constexpr const char* kSampleLabel = "-8,888.88";

// The extent of a label turned by `degrees` across (across = true) or along its axis line.
int turnedExtent(const QFontMetrics& metrics, int degrees, bool horizontalAxis)
{
    const double radians = qDegreesToRadians(double(degrees));
    const double w = metrics.horizontalAdvance(QString::fromLatin1(kSampleLabel));
    const double h = metrics.height();
    // Absolute values make a turn of -30 take the same room as 30. With w 60 and h 14, 30 degrees
    // below the bottom axis needs 0.5 * 60 + 0.87 * 14, rounded up to 43.
    const double c = std::fabs(std::cos(radians));
    const double s = std::fabs(std::sin(radians));
    // Below a horizontal axis the label takes its turned height; beside a vertical one its width.
    return int(std::ceil(horizontalAxis ? s * w + c * h : c * w + s * h));
}

} // namespace

ChartLayout computeLayout(QSize size, const ChartLook& look, const AxisLook& bottom, const AxisLook& left,
                          const QStringList& legendTexts, const QPaintDevice& device)
{
    ChartLayout layout;
    layout.size = size;
    const int width = size.width();
    const int height = size.height();

    int top = kChartMargin;
    if (!look.title.isEmpty()) {
        const QFontMetrics metrics(look.titleFont, &device);
        // One row per list entry, the same step paintTitle takes from line to line.
        const int titleHeight = int(look.title.size()) * metrics.height();
        layout.title = QRect(0, top, width, titleHeight);
        top += titleHeight + kTitleGap;
    }

    // Edges are inclusive pixels: a width of 400 gives 391, a legend 84 wide then spans 308 to
    // 391, and the plot's right edge moves to 298.
    int right = width - 1 - kChartMargin;
    if (!legendTexts.isEmpty()) {
        const QFontMetrics metrics(look.legendFont, &device);
        int textWidth = 0;
        for (const QString& text : legendTexts)
            textWidth = std::max(textWidth, metrics.horizontalAdvance(text));
        layout.legendRowHeight = metrics.height() + 2;
        const int legendWidth = 2 * kLegendPadding + kLegendSwatch + kLegendSwatchGap + textWidth;
        const int legendHeight = 2 * kLegendPadding + int(legendTexts.size()) * layout.legendRowHeight;
        layout.legend = QRect(right - legendWidth + 1, top, legendWidth, legendHeight);
        right = layout.legend.left() - kLegendGap;
    }

    const QFontMetrics bottomMetrics(bottom.labelsFont, &device);
    // A negative tick length counts as none, as in drawLabels, whose label offset has to fit this
    // room.
    const int bottomExtent = bottom.axisWidth / 2 + std::max(bottom.tickLength, 0) + kLabelGap +
                             turnedExtent(bottomMetrics, bottom.labelsAngle, true);
    const int plotBottom = height - 1 - kChartMargin - bottomExtent;

    const QFontMetrics leftMetrics(left.labelsFont, &device);
    const int leftExtent = left.axisWidth / 2 + std::max(left.tickLength, 0) + kLabelGap +
                           turnedExtent(leftMetrics, left.labelsAngle, false);
    const int plotLeft = kChartMargin + leftExtent;

    // In a very small chart the plot is held at 2 pixels, so its first and last pixels still
    // differ for the mappers.
    const int plotWidth = std::max(kMinPlotExtent, right - plotLeft + 1);
    const int plotHeight = std::max(kMinPlotExtent, plotBottom - top + 1);
    layout.plot = QRect(plotLeft, top, plotWidth, plotHeight);
    return layout;
}

AxisMapper horizontalMapper(const QRect& plot, double minimum, double maximum)
{
    // QRect::right() is the last pixel inside: a plot starting at 50 and 200 wide has the ends 50
    // and 249.
    return AxisMapper{minimum, maximum, plot.left(), plot.right(), false};
}

AxisMapper verticalMapper(const QRect& plot, double minimum, double maximum)
{
    return AxisMapper{minimum, maximum, plot.top(), plot.bottom(), true};
}

} // namespace kp
