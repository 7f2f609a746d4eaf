// Polylines (no antialiasing) turned into what fills fastest. A pen wider than one pixel becomes
// pixel rectangles, one column of the line at a time: each column of a segment covers the rows the
// segment crosses in that column, widened by the pen on every side (a square pen tip). Its cost
// grows with the columns a polyline crosses, not with its number of segments, and solid
// rectangles fill far faster than stroked paths. A one-pixel pen keeps its slanted segments as
// lines, stroked as before, and turns only its vertical runs into rectangles.
#pragma once

#include <QLine>
#include <QPoint>
#include <QRect>
#include <vector>

namespace kp {

// Appends to `rects` the rectangles that cover the segments points[0]-points[1], ...,
// points[count - 2]-points[count - 1] drawn with a pen `width` pixels wide. Rectangles of one
// column that touch or overlap are merged as they come.
void appendWideStroke(const QPoint* points, int count, int width, std::vector<QRect>& rects);

// The same segments with a one-pixel pen: a vertical one is appended to `rects` (each of its
// rows, joined to the last rectangle when that is the same column and the rows touch), any other
// to `lines`. Filling the rectangles and stroking the lines covers what stroking the polyline
// would, give or take one pixel: a rectangle has both its end rows where a stroke may leave out
// the last pixel of a piece, and a vertical segment of no length is a dot. (At a device pixel
// ratio of 2 or more a rectangle may sit one device pixel beside the stroke, as wide lines do.)
void appendOnePixelStroke(const QPoint* points, int count, std::vector<QRect>& rects, std::vector<QLine>& lines);

} // namespace kp
