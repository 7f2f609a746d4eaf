// Hit testing as pure functions of a series' points and the axes' mappers: what the pointer is on,
// with the same pixels as the painting. Each test has a plain scan over the visible points, as
// the rule is written, and a search that looks only at the points around the pointer's pixel
// column on an X-ordered series; both give the same result. A point whose Y is NaN (a missing
// value) is never hit, and no segment runs into or out of it.
#pragma once

#include "chart/axismapper.h"
#include "chart/columnmemo.h"
#include "chart/seriessearch.h"

#include <QPoint>
#include <vector>

namespace kp {

class Series;

// True when P lies on the segment A-B: |(Bx-Ax)(Py-Ay) - (By-Ay)(Px-Ax)| < max(|Bx-Ax|, |By-Ay|)
// (less than one pixel off the line through A and B, measured vertically for a segment flatter
// than 45 degrees and horizontally for a steeper one) and P inside the segment's bounding box,
// its edges included. A segment of no length never matches.
bool onSegment(QPoint a, QPoint b, QPoint p);

// The line-series hit test over the visible points in index order, NaN points left out: point i
// when its pixel equals P; else segment i-1 when point i-1 is not NaN and P lies on the segment
// from it to point i; the first match wins; -1 for no match or no visible points.
int hitTestLineScan(const std::vector<double>& x, const std::vector<double>& y, const AxisMapper& horizontal,
                    const AxisMapper& vertical, QPoint p);
// The same result; on an X-ordered series only the points of P's pixel column and its two
// neighbours are tried, and a column of many points is searched through the series' Y pyramid,
// so the test costs O(log n) per run of points between NaNs in the column. A `memo` left by
// drawing the series (see ColumnMemo) saves the column searches; it is used only when it matches
// the series, its points and both mappers, and may be null.
int hitTestLine(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical, QPoint p,
                const ColumnMemo* memo = nullptr);

// The point-series hit test: the first visible point that is not NaN, in index order, whose marker square
// (pointerSize pixels each side, edges included) contains P; -1 when none does.
int hitTestMarkersScan(const std::vector<double>& x, const std::vector<double>& y,
                       const AxisMapper& horizontal, const AxisMapper& vertical, int pointerSize, QPoint p);
// The same result; on an X-ordered series only the points within pointerSize columns of P are tried.
int hitTestMarkers(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical,
                   int pointerSize, QPoint p);

// Dispatches on the series kind; `memo` as for hitTestLine. A line series drawn summarised is
// tested on its mean line (chart/summarisedline.h).
int hitTestSeries(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical, QPoint p,
                  const ColumnMemo* memo = nullptr);

} // namespace kp
