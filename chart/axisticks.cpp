/*
 * Picks a round label step, lists its multiples within a range, and decides which labels have
 * room. LabelSpacer remembers only the end of the last kept label, so candidates must come in
 * ascending order.
 */
#include "chart/axisticks.h"

#include <array>
#include <cmath>

namespace kp {

double niceStep(double minStep)
{
    if (!std::isfinite(minStep))
        return minStep;
    if (minStep <= kMinLabelStep)
        return kMinLabelStep;
    // The power of ten at or below minStep: 30 gives 10, then 10 and 20 fall short and 50 is
    // returned.
    const double power = std::pow(10.0, std::floor(std::log10(minStep)));
    constexpr std::array<double, 4> kMultiples{1.0, 2.0, 5.0, 10.0};
    for (const double m : kMultiples) {
        // A small tolerance keeps 0.3 from becoming 0.5 by a rounding error in the power.
        if (m * power >= minStep * (1.0 - 1e-12))
            return m * power;
    }
    return 10.0 * power;
}

std::vector<double> tickValues(double minimum, double maximum, double step)
{
    std::vector<double> ticks;
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(minimum) || !std::isfinite(maximum) ||
        maximum < minimum)
        return ticks;
    // The slack lets a quotient such as 3.0000000000000004 start at 3, not 4.
    const double first = std::ceil(minimum / step - 1e-9);
    for (int k = 0; k < kMaxTicks; ++k) {
        // Multiplied afresh each time, so rounding errors do not add up along the axis.
        double value = (first + k) * step;
        if (value > maximum + step * 1e-9)
            break;
        if (std::fabs(value) < step * 1e-9)
            value = 0.0; // no "-0" from a rounding error
        ticks.push_back(value);
    }
    return ticks;
}

bool LabelSpacer::accept(int start, int end)
{
    if (any_ && start < lastEnd_ + gap_)
        return false;
    any_ = true;
    lastEnd_ = end;
    return true;
}

} // namespace kp
