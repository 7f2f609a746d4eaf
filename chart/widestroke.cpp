#include "chart/widestroke.h"

#include <algorithm>
#include <utility>

namespace kp {

namespace {

// Adds the rectangle of columns [left, left + width) and rows [top, bottom], joined to the last one
// when that is the same columns and the rows touch.
void addRect(std::vector<QRect>& rects, int left, int width, int top, int bottom)
{
    if (!rects.empty()) {
        QRect& last = rects.back();
        if (last.left() == left && last.width() == width && top <= last.bottom() + 1 && bottom + 1 >= last.top()) {
            last.setTop(std::min(last.top(), top));
            last.setBottom(std::max(last.bottom(), bottom));
            return;
        }
    }
    rects.emplace_back(QPoint(left, top), QPoint(left + width - 1, bottom));
}

// floor(p / q) for q > 0.
long long floorDiv(long long p, long long q)
{
    return p >= 0 ? p / q : -((-p + q - 1) / q);
}

} // namespace

void appendWideStroke(const QPoint* points, int count, int width, std::vector<QRect>& rects)
{
    const int before = (width - 1) / 2; // pen pixels on the left of (above) the line
    const int after = width / 2;        // and on its right (below it)
    for (int k = 1; k < count; ++k) {
        QPoint a = points[k - 1];
        QPoint b = points[k];
        if (a.x() > b.x())
            std::swap(a, b);
        if (a.x() == b.x()) {
            addRect(rects, a.x() - before, width, std::min(a.y(), b.y()) - before, std::max(a.y(), b.y()) + after);
            continue;
        }
        // In whole numbers, so that a row half-way between two pixels always goes the same way:
        // the nearest row (a half goes down) at u / 2 along X.
        const long long dx = b.x() - a.x();
        const long long dy = b.y() - a.y();
        const auto rowAt = [&](long long u) {
            return int(floorDiv(2 * (a.y() * 2 * dx + dy * (u - 2LL * a.x())) + 2 * dx, 4 * dx));
        };
        for (int x = a.x(); x <= b.x(); ++x) {
            // The rows the segment crosses within this column, [x - 0.5, x + 0.5] cut to its ends.
            const int y0 = rowAt(std::max(2LL * x - 1, 2LL * a.x()));
            const int y1 = rowAt(std::min(2LL * x + 1, 2LL * b.x()));
            addRect(rects, x - before, width, std::min(y0, y1) - before, std::max(y0, y1) + after);
        }
    }
}

void appendOnePixelStroke(const QPoint* points, int count, std::vector<QRect>& rects, std::vector<QLine>& lines)
{
    for (int k = 1; k < count; ++k) {
        const QPoint a = points[k - 1];
        const QPoint b = points[k];
        if (a.x() == b.x())
            addRect(rects, a.x(), 1, std::min(a.y(), b.y()), std::max(a.y(), b.y()));
        else
            lines.emplace_back(a, b);
    }
}

} // namespace kp
