// The one value<->pixel mapping of an axis. Painting, the pointer readout and hit testing all go
// through it, so what is read can never disagree with what is drawn.
#pragma once

#include <algorithm>
#include <cmath>

namespace kp {

// Pixel positions further than this from the origin are clamped, so that values far outside a
// zoomed range still give integers that the painter and the hit test can work with.
constexpr double kPixelLimit = 4'000'000.0;

struct AxisMapper
{
    double minimum = 0.0;
    double maximum = 1.0;
    int startPixel = 0;    // the axis's first pixel: its left end, or its top end when vertical
    int endPixel = 0;      // its last pixel: the right end, or the bottom end
    bool vertical = false; // values grow upwards: the first pixel shows the maximum

    int length() const { return endPixel - startPixel; }

    // Pixel -> value: the offset from the first pixel times (maximum - minimum) divided by the
    // axis length, added to the minimum (horizontal) or taken from the maximum (vertical).
    // An axis of no length gives 0; pixels outside the axis give values outside its range.
    double toValue(int pixel) const
    {
        const int len = length();
        if (len == 0)
            return 0.0;
        const double offset = double(pixel - startPixel) * (maximum - minimum) / len;
        return vertical ? maximum - offset : minimum + offset;
    }

    // Value -> pixel, the inverse of toValue(), as a fraction (used by painting and rounding).
    double toPixelF(double value) const
    {
        const double range = maximum - minimum;
        if (range == 0.0 || !std::isfinite(value))
            return startPixel;
        const double offset = (vertical ? maximum - value : value - minimum) * length() / range;
        return std::clamp(startPixel + offset, -kPixelLimit, kPixelLimit);
    }

    // Value -> the nearest whole pixel, halves away from zero (as std::lround). Written out for the
    // clamped range, where truncation and the exact remainder decide it, since the reduced drawing
    // maps a few points per pixel column and a library call each would cost as much as the rest.
    int toPixel(double value) const
    {
        const double pixel = toPixelF(value);
        if (!(std::fabs(pixel) <= kPixelLimit))
            return int(std::lround(pixel)); // NaN (a range that is NaN itself)
        int whole = int(pixel);             // towards zero
        const double rest = pixel - whole;  // exact: |pixel| < 2^23
        if (rest >= 0.5)
            ++whole;
        else if (rest <= -0.5)
            --whole;
        return whole;
    }

    bool operator==(const AxisMapper&) const = default;
};

} // namespace kp
