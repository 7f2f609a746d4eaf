// A polyline drawn with a pen wider than one pixel (no antialiasing) turned into pixel
// rectangles, one column of the line at a time: each column of a segment covers the rows the
// segment crosses in that column, widened by the pen on every side (a square pen tip). Its cost
// grows with the columns a polyline crosses, not with its number of segments, and solid
// rectangles fill far faster than stroked paths.
#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

namespace kp {

// Appends to `rects` the rectangles that cover the segments points[0]-points[1], ...,
// points[count - 2]-points[count - 1] drawn with a pen `width` pixels wide. Rectangles of one
// column that touch or overlap are merged as they come.
void appendWideStroke(const QPoint* points, int count, int width, std::vector<QRect>& rects);

} // namespace kp
