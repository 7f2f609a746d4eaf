#include "tests/chart/chartfixture.h"

#include <cmath>
#include <numbers>

namespace kptest {

void applyProgramLook(kp::Chart& chart)
{
    const QFont labels = kp::makeFont(QStringLiteral("Arial"), 8);
    chart.setBackgroundColor(clBlack);
    chart.setView3D(false);
    chart.setBackWallClear(true);
    chart.bottomAxis().setAxisColor(clSilver);
    chart.bottomAxis().setAxisWidth(1);
    chart.bottomAxis().setLabelsFont(labels, clWhite);
    chart.leftAxis().setAxisColor(clSilver);
    chart.leftAxis().setAxisWidth(1);
    chart.leftAxis().setLabelsAngle(90);
    chart.leftAxis().setLabelsFont(labels, clWhite);
    chart.leftAxis().setTickLength(0);
    chart.leftAxis().setTicksWidth(2);
    chart.leftAxis().setTicksInnerWidth(2);
}

SampleChart::SampleChart()
{
    chart.resize(kChartWidth, kChartHeight);
    applyProgramLook(chart);
    chart.setTitle({QStringLiteral("Geomagnetic activity"), QStringLiteral("Planetary K-indices")});
    curve = chart.addSeries(std::make_unique<kp::LineSeries>());
    normal = chart.addSeries(std::make_unique<kp::LineSeries>());
    critical = chart.addSeries(std::make_unique<kp::LineSeries>());
    markers = chart.addSeries(std::make_unique<kp::PointSeries>());
    curve->setSeriesColor(clLime);
    normal->setSeriesColor(clYellow);
    critical->setSeriesColor(clRed);
    markers->setSeriesColor(clRed);
    for (int i = 0; i <= 300; ++i) {
        curve->addXY(i, 4 * std::sin(4 * i * std::numbers::pi / 180));
        normal->addValue(3);
        critical->addValue(4);
    }
    curve->setPenWidth(2);
    critical->setPenWidth(3);
    for (const TColor color : {clYellow, clBlue, clRed})
        markers->addXY(0, 0, {}, color);
    normal->setTitle(QStringLiteral("Normal"));
    critical->setTitle(QStringLiteral("Critical"));
    markers->setTitle(QStringLiteral("Metka"));
}

QRgb pixelAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace kptest
