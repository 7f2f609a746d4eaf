// What one step of the wheel or of a zoom key does to the chart's ranges, apart from the widget:
// the keys that zoom, a range narrowed or widened around a value that keeps its pixel, and the
// history of the ranges before each zoom, which steps back one zoom at a time.
#pragma once

#include "chart/autorange.h"

#include <QKeyCombination>
#include <vector>

namespace kp {

// One wheel notch or one key press narrows the range to 1 / kZoomStepFactor of its width (or
// widens it that much).
constexpr double kZoomStepFactor = 1.25;
// A wheel notch, in eighths of a degree (QWheelEvent::angleDelta).
constexpr int kWheelNotch = 120;
// The history keeps at most this many steps; the oldest goes first.
constexpr int kMaxZoomSteps = 64;
// Zooming in stops at this share of the automatic range's width.
constexpr double kNarrowestZoomShare = 1e-6;

enum class ZoomKey { None, In, Out, Back };

// What a key does on the chart: "+" or "=" (the "+" key unshifted), with or without Ctrl and on
// the keypad, zooms in; "-" zooms out; Backspace steps back one zoom. Other modifiers than
// Ctrl, Shift and Keypad leave the key to others.
ZoomKey zoomKeyOf(QKeyCombination key);

// The factor of a wheel turn: kZoomStepFactor per notch away from the user (in), its inverse
// towards the user (out); part notches of a fine wheel or a touchpad give part steps.
double wheelZoomFactor(int angleDeltaY);

// `range` narrowed (factor > 1) or widened (factor < 1) around `centre`: the value at centre keeps
// its place, the rest of the range scales by 1 / factor. Narrowing stops at kNarrowestZoomShare
// of `automatic`'s width (the range then stays as it is, `changed` false); a widened range that
// holds `automatic` whole says so (the caller goes back to the automatic range).
struct ZoomedRange
{
    ValueRange range;
    bool coversAutomatic = false; // the new range holds the whole automatic range
    bool changed = false;         // false when the narrowest width stopped it
};
ZoomedRange zoomedAround(ValueRange range, double centre, double factor, ValueRange automatic);

// The ranges of both axes as they were before a zoom.
struct AxisRanges
{
    bool bottomAutomatic = true;
    ValueRange bottom;
    bool leftAutomatic = true;
    ValueRange left;
    bool operator==(const AxisRanges&) const = default;
};

// The ranges before each zoom, newest last.
class ZoomHistory
{
public:
    void push(const AxisRanges& before);
    // The ranges before the newest zoom, taken off the history; false when it is empty.
    bool pop(AxisRanges& before);
    void clear() { steps_.clear(); }
    int size() const { return int(steps_.size()); }

private:
    std::vector<AxisRanges> steps_;
};

} // namespace kp
