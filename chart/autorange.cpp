#include "chart/autorange.h"

#include "chart/pointseries.h"

#include <algorithm>
#include <cmath>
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
        const std::vector<double>& values = vertical ? s->yValues() : s->xValues();
        for (const double v : values) {
            if (!std::isfinite(v))
                continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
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
