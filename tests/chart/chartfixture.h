// A chart set up like the programs' charts (their common look, a two-line title, three line
// series and a point series of three markers), shared by the widget tests.
#pragma once

#include "chart/chart.h"
#include "chart/lineseries.h"
#include "chart/pointseries.h"
#include "readout/readoutchart.h"

#include <QImage>
#include <vector>

namespace kptest {

constexpr int kChartWidth = 544;
constexpr int kChartHeight = 356;

struct SampleChart
{
    kp::Chart chart;
    kp::LineSeries* curve = nullptr;    // Series1: 4 sin(4x), pen 2
    kp::LineSeries* normal = nullptr;   // Series2: Y = 3, pen 1
    kp::LineSeries* critical = nullptr; // Series3: Y = 4, pen 3
    kp::PointSeries* markers = nullptr; // Series4: three markers at (0, 0)

    SampleChart();
};

// A chart of one lime line (pen `penWidth`) over the values, X = 0, 1, 2, ..., with the programs'
// look but no grid lines, so that the line's pixels are the only lime ones.
struct OneLineChart
{
    kp::Chart chart;
    kp::LineSeries* line = nullptr;

    explicit OneLineChart(const std::vector<double>& y, int penWidth = 1);
};

// The colour of a pixel as a TColor-free RGB triple, for comparisons.
QRgb pixelAt(const QImage& image, int x, int y);

} // namespace kptest
