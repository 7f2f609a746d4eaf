// Painting of everything around the series, apart from the widget: background, back wall,
// title, axes (grid, axis line, ticks, labels) and legend.
#pragma once

#include "chart/chartlayout.h"
#include "chart/chartlook.h"

#include <QString>
#include <vector>

class QPaintDevice;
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

// A label along an axis: its text, centred on `pixel`.
struct AxisLabel
{
    int pixel;
    QString text;
};

// The labels the bottom axis shows, left to right: numbers at nice steps, or the labels of
// `labelSource`'s points at their X positions; each is left out when it would overlap the one kept
// before it or reach past the chart. On an X-ordered label source only one labelled point per
// pixel column is looked at, and only from the column where the next label may start, so the cost
// does not grow with the points; where each column holds at most one point the result is that of
// looking at every point.
std::vector<AxisLabel> bottomAxisLabels(const Axis& bottom, const Series* labelSource,
                                        const ChartLayout& layout, const QPaintDevice& device);

// The series whose point labels the bottom axis shows: the first one with points whose first
// point has a non-empty label; nullptr when the axis shows numbers.
const Series* bottomLabelSource(const std::vector<const Series*>& series);

} // namespace kp
