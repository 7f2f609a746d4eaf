// The chart settings that both cursor-readout windows share: a black, flat chart with silver axes,
// white 8-point Arial labels, left labels turned to read upwards, no outer left ticks; and the
// adding of their named series.
#pragma once

#include "chart/chart.h"

#include <QStringList>
#include <memory>
#include <utility>

namespace kp {

void applyReadoutChartSettings(Chart& chart, const QStringList& title);

// Adds a series of kind S with its component name and series colour.
template <class S> S* addNamedSeries(Chart& chart, const char* name, TColor color)
{
    auto series = std::make_unique<S>();
    series->setName(QLatin1String(name));
    series->setSeriesColor(color);
    return chart.addSeries(std::move(series));
}

} // namespace kp
