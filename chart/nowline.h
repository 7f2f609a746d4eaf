// The chart's "now" line: a thin vertical line across the plot at one X, a drawing of the chart's
// own rather than a series (not in the legend, never hit, part of no range). It is drawn over the
// cached layer, under the series drawn after the layer (the markers) and the after-paint overlay.
#pragma once

#include "chart/axismapper.h"
#include "platform/colors.h"

#include <QRect>

class QPainter;

namespace kp {

// The line's colour unless the chart is given another.
inline constexpr TColor kNowLineColor = clWhite;

struct NowLine
{
    double x = 0;
    TColor color = kNowLineColor;
};

// One pixel wide, from the plot's top to its bottom at the pixel column of `line.x`; nothing when
// that column lies outside the plot or the X is not finite.
void paintNowLine(QPainter& painter, const NowLine& line, const AxisMapper& horizontal, const QRect& plot);

} // namespace kp
