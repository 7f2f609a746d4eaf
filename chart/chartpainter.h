// Painting of everything around the series, apart from the widget: background, back wall,
// title, axes (grid, axis line, ticks, labels) and legend.
#pragma once

#include "chart/chartlayout.h"
#include "chart/chartlook.h"

#include <vector>

class QPainter;

namespace kp {

class Axis;
class Series;

void paintBackground(QPainter& painter, const ChartLook& look, const ChartLayout& layout);
void paintTitle(QPainter& painter, const ChartLook& look, const ChartLayout& layout);
// The bottom axis shows the labels of `labelSource`'s points at their X positions when it is
// given, numbers otherwise; the left axis always shows numbers.
void paintAxes(QPainter& painter, const Axis& bottom, const Axis& left, const Series* labelSource,
               const ChartLayout& layout);
void paintLegend(QPainter& painter, const ChartLook& look, const std::vector<const Series*>& series,
                 const ChartLayout& layout);

// The series whose point labels the bottom axis shows: the first one with points whose first
// point has a non-empty label; nullptr when the axis shows numbers.
const Series* bottomLabelSource(const std::vector<const Series*>& series);

} // namespace kp
