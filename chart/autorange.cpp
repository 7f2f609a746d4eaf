#include "chart/autorange.h"

#include "chart/pointseries.h"

#include <algorithm>
#include <limits>

namespace kp {

ValueRange autoRange(const std::vector<const Series*>& series, bool vertical, int lengthPixels)
{
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    int marginPixels = 0;
    for (const Series* s : series) {
        if (s->count() == 0)
            continue;
        // From the series' pyramids: O(log n) however many points it holds.
        const ValueExtent extent = vertical ? s->yExtent() : s->xExtent();
        if (extent.hasFinite()) {
            lo = std::min(lo, extent.minimum);
            hi = std::max(hi, extent.maximum);
        }
        if (s->kind() == Series::Kind::Point)
            marginPixels = std::max(marginPixels, static_cast<const PointSeries*>(s)->pointerSize());
    }
    if (lo > hi)
        return kEmptyAutoRange;
    if (lo == hi) {
        lo -= kSingleValueHalfRange;
        hi += kSingleValueHalfRange;
    }
    // Room for a whole marker: the data span covers the axis less the margin at each end.
    const int inner = lengthPixels - 2 * marginPixels;
    if (marginPixels > 0 && inner > 0) {
        const double perPixel = (hi - lo) / inner;
        lo -= marginPixels * perPixel;
        hi += marginPixels * perPixel;
    }
    return {lo, hi};
}

} // namespace kp
