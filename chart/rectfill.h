// Filling many rectangles of one opaque colour on a raster image, as the reduced drawing of a
// dense curve does (hundreds of one-pixel-wide rectangles, many as tall as the plot). Qt's raster
// engine fills a rectangle row by row through its span functions, tens of instructions a row;
// where the painter draws straight onto a 32-bit image in device pixels, with the default
// composition at full opacity, the pixels are written here instead, a store each. Anywhere else
// the painter fills them. Either way the same pixels are set.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace kp {

// Whether fillRects writes the pixels itself for this painter and colour (for tests).
bool fillsDirectly(const QPainter& painter, const QColor& color);

// Fills `rects` (count of them) with `color`, no outline, clipped to `clip` (which the painter's
// own clip must equal or contain) and to the device.
void fillRects(QPainter& painter, const QRect* rects, int count, const QColor& color, const QRect& clip);

} // namespace kp
