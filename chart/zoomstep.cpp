/*
 * Turns keys and wheel turns into zoom steps, computes the range a factor gives around a centre,
 * and keeps a bounded stack of earlier ranges for stepping back.
 */
#include "chart/zoomstep.h"

#include <cmath>

namespace kp {

ZoomKey zoomKeyOf(QKeyCombination key)
{
    const Qt::KeyboardModifiers allowed = Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier;
    if (key.keyboardModifiers() & ~allowed)
        return ZoomKey::None;
    switch (key.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return ZoomKey::In;
    case Qt::Key_Minus:
        return ZoomKey::Out;
    case Qt::Key_Backspace:
        return key.keyboardModifiers() == Qt::NoModifier ? ZoomKey::Back : ZoomKey::None;
    default:
        return ZoomKey::None;
    }
}

double wheelZoomFactor(int angleDeltaY)
{
    // A power makes part turns add up: two turns of 60 multiply to 1.25, and -120 gives 0.8.
    return std::pow(kZoomStepFactor, double(angleDeltaY) / kWheelNotch);
}

ZoomedRange zoomedAround(ValueRange range, double centre, double factor, ValueRange automatic)
{
    ZoomedRange zoomed{range, false, false};
    // Written as a negation so that a NaN factor is turned away too.
    if (!(factor > 0) || factor == 1 || !std::isfinite(centre))
        return zoomed;
    // Range 0 to 10, centre 4 and factor 2 give 2 to 7: the centre stays 40% of the way along.
    const ValueRange next{centre - (centre - range.minimum) / factor, centre + (range.maximum - centre) / factor};
    const double automaticWidth = automatic.maximum - automatic.minimum;
    // Tested for zooming in only, so a range already this narrow can still be widened.
    if (factor > 1 && next.maximum - next.minimum < automaticWidth * kNarrowestZoomShare)
        return zoomed;
    zoomed.range = next;
    zoomed.changed = true;
    zoomed.coversAutomatic = next.minimum <= automatic.minimum && next.maximum >= automatic.maximum;
    return zoomed;
}

void ZoomHistory::push(const AxisRanges& before)
{
    if (int(steps_.size()) >= kMaxZoomSteps)
        steps_.erase(steps_.begin());
    steps_.push_back(before);
}

bool ZoomHistory::pop(AxisRanges& before)
{
    if (steps_.empty())
        return false;
    before = steps_.back();
    steps_.pop_back();
    return true;
}

} // namespace kp
