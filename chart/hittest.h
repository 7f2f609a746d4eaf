// Hit testing and the visible run of a series, as pure functions of the series' values and the
// axes' mappers: what the pointer is on, with the same pixels as the painting.
#pragma once

#include "chart/axismapper.h"

#include <QPoint>
#include <vector>

namespace kp {

class Series;

// The run of points drawn for a horizontal range: from the point before the first one with
// X >= minimum to the point after the last one with X <= maximum (each where it exists), so that
// segments crossing the plot's edges are included. Empty (first > last) when every point lies
// left of the range or every point right of it.
struct VisibleRun
{
    int first = 0;
    int last = -1;
    bool empty() const { return first > last; }
};
VisibleRun visibleRun(const std::vector<double>& x, double minimum, double maximum);

// True when P lies on the segment A-B: |(Bx-Ax)(Py-Ay) - (By-Ay)(Px-Ax)| < max(|Bx-Ax|, |By-Ay|)
// (less than one pixel off the line through A and B, measured vertically for a segment flatter
// than 45 degrees and horizontally for a steeper one) and P inside the segment's bounding box,
// its edges included. A segment of no length never matches.
bool onSegment(QPoint a, QPoint b, QPoint p);

// The line-series hit test over the visible points in index order: point i when its pixel equals
// P; else segment i-1 when P lies on the segment from the previous visible point to point i;
// the first match wins; -1 for no match or no visible points.
int hitTestLine(const std::vector<double>& x, const std::vector<double>& y, const AxisMapper& horizontal,
                const AxisMapper& vertical, QPoint p);

// The point-series hit test: the first visible point, in index order, whose marker square
// (pointerSize pixels each side, edges included) contains P; -1 when none does.
int hitTestMarkers(const std::vector<double>& x, const std::vector<double>& y, const AxisMapper& horizontal,
                   const AxisMapper& vertical, int pointerSize, QPoint p);

// Dispatches on the series kind.
int hitTestSeries(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical, QPoint p);

} // namespace kp
