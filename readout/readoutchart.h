// The chart look both cursor-readout programs share: a black, flat chart with silver axes, white
// 8-point Arial labels, left labels turned to read upwards, no outer left ticks. The chart tests
// and benchmarks use it too, so that they measure the charts the programs show. Also the adding of
// the programs' named series.
#pragma once

#include "chart/chart.h"

#include <memory>
#include <utility>

namespace kp {

// Sets the look; the title is each program's own.
void applyReadoutChartLook(Chart& chart);

// Adds a series of kind S with its component name and series colour.
template <class S> S* addNamedSeries(Chart& chart, const char* name, TColor color)
{
    auto series = std::make_unique<S>();
    series->setName(QLatin1String(name));
    series->setSeriesColor(color);
    return chart.addSeries(std::move(series));
}

} // namespace kp
