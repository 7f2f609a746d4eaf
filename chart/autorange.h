// The automatic axis range: the smallest and largest value over every point of every series,
// widened so that a point series' markers fit whole at the edges, and never empty. The extents
// come from the series' min/max pyramids, so it costs O(log n) per series.
#pragma once

#include <vector>

namespace kp {

class Series;

struct ValueRange
{
    double minimum = 0.0;
    double maximum = 0.0;
};

// Used when no series has points.
constexpr ValueRange kEmptyAutoRange{0.0, 1.0};
// A range of one value is widened by this much each side.
constexpr double kSingleValueHalfRange = 1.0;

// The range over X (vertical = false) or Y (vertical = true) of all points of all series, for an
// axis of lengthPixels; a point series with points leaves its pointer size in pixels at both ends.
ValueRange autoRange(const std::vector<const Series*>& series, bool vertical, int lengthPixels);

} // namespace kp
