#include "chart/hittest.h"

#include "chart/pointseries.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace kp {

VisibleRun visibleRun(const std::vector<double>& x, double minimum, double maximum)
{
    const int n = int(x.size());
    int lo = 0; // the first point with X >= minimum
    while (lo < n && !(x[std::size_t(lo)] >= minimum))
        ++lo;
    int hi = n - 1; // the last point with X <= maximum
    while (hi >= 0 && !(x[std::size_t(hi)] <= maximum))
        --hi;
    if (lo == n || hi < 0)
        return {};
    return {std::max(lo - 1, 0), std::min(hi + 1, n - 1)};
}

bool onSegment(QPoint a, QPoint b, QPoint p)
{
    const std::int64_t dx = std::int64_t(b.x()) - a.x();
    const std::int64_t dy = std::int64_t(b.y()) - a.y();
    const std::int64_t cross = dx * (std::int64_t(p.y()) - a.y()) - dy * (std::int64_t(p.x()) - a.x());
    if (std::llabs(cross) >= std::max(std::llabs(dx), std::llabs(dy)))
        return false; // also every segment of no length
    return p.x() >= std::min(a.x(), b.x()) && p.x() <= std::max(a.x(), b.x()) &&
           p.y() >= std::min(a.y(), b.y()) && p.y() <= std::max(a.y(), b.y());
}

int hitTestLine(const std::vector<double>& x, const std::vector<double>& y, const AxisMapper& horizontal,
                const AxisMapper& vertical, QPoint p)
{
    const VisibleRun run = visibleRun(x, horizontal.minimum, horizontal.maximum);
    QPoint previous;
    for (int i = run.first; i <= run.last; ++i) {
        const auto at = std::size_t(i);
        const QPoint b(horizontal.toPixel(x[at]), vertical.toPixel(y[at]));
        if (b == p)
            return i;
        if (i > run.first && onSegment(previous, b, p))
            return i - 1;
        previous = b;
    }
    return -1;
}

int hitTestMarkers(const std::vector<double>& x, const std::vector<double>& y, const AxisMapper& horizontal,
                   const AxisMapper& vertical, int pointerSize, QPoint p)
{
    const VisibleRun run = visibleRun(x, horizontal.minimum, horizontal.maximum);
    for (int i = run.first; i <= run.last; ++i) {
        const auto at = std::size_t(i);
        const int cx = horizontal.toPixel(x[at]);
        const int cy = vertical.toPixel(y[at]);
        if (std::abs(p.x() - cx) <= pointerSize && std::abs(p.y() - cy) <= pointerSize)
            return i;
    }
    return -1;
}

int hitTestSeries(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical, QPoint p)
{
    switch (series.kind()) {
    case Series::Kind::Point:
        return hitTestMarkers(series.xValues(), series.yValues(), horizontal, vertical,
                              static_cast<const PointSeries&>(series).pointerSize(), p);
    case Series::Kind::Line:
        break;
    }
    return hitTestLine(series.xValues(), series.yValues(), horizontal, vertical, p);
}

} // namespace kp
