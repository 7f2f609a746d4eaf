/*
 * Builds ready-made charts for pixel and hit tests and reads rendered colours back. Each
 * constructor sizes its chart, applies the common look, then hands every series over as a
 * unique_ptr. The chart owns the series, so the raw pointers kept here are valid only while it
 * lives.
 */
#include "tests/chart/chartfixture.h"

#include <cmath>
#include <numbers>

namespace kptest {

OneLineChart::OneLineChart(const std::vector<double>& y, int penWidth)
{
    chart.resize(kChartWidth, kChartHeight);
    kp::applyReadoutChartLook(chart);
    chart.bottomAxis().setGridVisible(false);
    chart.leftAxis().setGridVisible(false);
    line = chart.addSeries(std::make_unique<kp::LineSeries>());
    line->setSeriesColor(clLime);
    line->setPenWidth(penWidth);
    for (const double v : y)
        line->addValue(v);
}

SampleChart::SampleChart()
{
    chart.resize(kChartWidth, kChartHeight);
    kp::applyReadoutChartLook(chart);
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
        // The angle is 4i degrees: i = 22 gives 4 sin 88°, about 3.998, so the curve stays just
        // under the critical line at 4.
        curve->addXY(i, 4 * std::sin(4 * i * std::numbers::pi / 180));
        normal->addValue(3);
        critical->addValue(4);
    }
    curve->setPenWidth(2);
    critical->setPenWidth(3);
    // Index 0 is yellow, 1 blue, 2 red; they coincide until a test moves one.
    for (const TColor color : {clYellow, clBlue, clRed})
        markers->addXY(0, 0, {}, color);
    normal->setTitle(QStringLiteral("Normal"));
    critical->setTitle(QStringLiteral("Critical"));
    markers->setTitle(QStringLiteral("Metka"));
}

QRgb pixelAt(const QImage& image, int x, int y)
{
    // Drops the alpha byte: opaque lime 0xFF00FF00 becomes 0x00FF00.
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace kptest
