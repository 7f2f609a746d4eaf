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
// The bottom axis shows the labels of the `labelSources`' points at their X positions when there
// are any, numbers otherwise; the left axis always shows numbers.
void paintAxes(QPainter& painter, const Axis& bottom, const Axis& left,
               const std::vector<const Series*>& labelSources, const ChartLayout& layout);
void paintLegend(QPainter& painter, const ChartLook& look, const std::vector<const Series*>& series,
                 const ChartLayout& layout);

// A label along an axis: its text, centred on `pixel`.
struct AxisLabel
{
    int pixel;
    QString text;
};

// The labels the bottom axis shows, left to right: calendar boundaries while the axis has a
// calendar scale (chart/calendarticks.h); else numbers at nice steps when there is no label
// source, or the labels of the sources' points at their X positions. The first source labels the
// axis over its points; each further one continues right of the pixel column of the largest X of
// the sources before it (a forecast after the report's curve), so two sources never put labels
// over each other's range. Each label is left out when it would overlap the one kept before it or
// reach past the chart. On an X-ordered label source only one labelled point per pixel column is
// looked at, and only from the column where the next label may start, so the cost does not grow
// with the points; where each column holds at most one point the result is that of looking at
// every point.
std::vector<AxisLabel> bottomAxisLabels(const Axis& bottom, const std::vector<const Series*>& labelSources,
                                        const ChartLayout& layout, const QPaintDevice& device);

// The series whose point labels the bottom axis shows, in series order: those with points whose
// first point has a non-empty label; none when the axis shows numbers.
std::vector<const Series*> bottomLabelSources(const std::vector<const Series*>& series);

} // namespace kp
