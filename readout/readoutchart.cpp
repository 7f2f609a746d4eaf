/*
 * Applies one fixed look to a chart: first what both axes share, then the settings of the left
 * axis alone.
 */
#include "readout/readoutchart.h"

#include <QFont>

namespace kp {
namespace {

constexpr int kLabelPixels = 11; // "Arial", height -11: 8 points at 96 dpi
constexpr int kLeftLabelsAngle = 90;
constexpr int kLeftTicksWidth = 2;

QFont labelFont()
{
    QFont font(QStringLiteral("Arial"));
    // A size in pixels keeps the labels equally high whatever the screen's dpi.
    font.setPixelSize(kLabelPixels);
    return font;
}

} // namespace

void applyReadoutChartLook(Chart& chart)
{
    chart.setBackgroundColor(clBlack);
    chart.setView3D(false);
    chart.setBackWallClear(true);
    for (Axis* axis : {&chart.bottomAxis(), &chart.leftAxis()}) {
        axis->setAxisColor(clSilver);
        axis->setAxisWidth(1);
        axis->setLabelsFont(labelFont(), clWhite);
    }
    // These go to the left axis only; the bottom axis keeps its own angle and ticks.
    chart.leftAxis().setLabelsAngle(kLeftLabelsAngle);
    chart.leftAxis().setTickLength(0);
    chart.leftAxis().setTicksWidth(kLeftTicksWidth);
    chart.leftAxis().setTicksInnerWidth(kLeftTicksWidth);
}

} // namespace kp
