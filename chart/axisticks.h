// Where an axis puts its labels: numbers at "nice" steps (1, 2 or 5 times a power of ten) wide
// enough for the labels, and the rule that leaves out a label overlapping the one before it.
#pragma once

#include <limits>
#include <vector>

namespace kp {

// The smallest label step is one unit of the last decimal the label pattern shows.
constexpr double kMinLabelStep = 0.001;
// Never more labels than this on one axis.
constexpr int kMaxTicks = 1000;

// The smallest step of 1, 2 or 5 times a power of ten that is at least minStep (and at least
// kMinLabelStep).
double niceStep(double minStep);

// Tick values at multiples of `step` within [minimum, maximum].
std::vector<double> tickValues(double minimum, double maximum, double step);

// Keeps labels from overlapping: each candidate occupies [start, end) along the axis; a label is
// kept when it starts at or after the end of the last kept one plus `gap`.
class LabelSpacer
{
public:
    explicit LabelSpacer(int gap) : gap_(gap) {}
    bool accept(int start, int end);
    // The first start that the next label may have (the lowest int before any label is kept).
    int nextStart() const { return any_ ? lastEnd_ + gap_ : std::numeric_limits<int>::min(); }

private:
    int gap_;
    bool any_ = false;
    int lastEnd_ = 0;
};

} // namespace kp
