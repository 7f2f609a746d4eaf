// One step of a cursor readout: what one followed curve gives for the pointer where it is now.
// Both readout windows run it for each curve they follow on every mouse move and write its results
// into their own status bars; it needs no window, only the chart, so tests call it directly.
#pragma once

#include "chart/chart.h"
#include "chart/series.h"
#include "platform/formatsettings.h"
#include "readout/readoutstate.h"

namespace kp {

// A marker still moves this far left of the bottom axis's minimum (and never at or past its maximum).
constexpr double kMarkerRangeSlack = 0.1;

struct ReadoutStep
{
    Series* series = nullptr; // the followed curve
    bool onCurve = false;     // the pointer is over the curve: it became the readout's hit curve
    double x = 0;             // the pointer's X, read back from the bottom axis's label
    double y = 0;             // ValueAtX of the curve there; NaN over a gap
    bool markerMoved = false; // the curve's marker was set to (x, y)
};

// For the chart's series `seriesIndex` and the pointer at QCursor::pos():
// - the axis labels of the pointer's values go into state.CursorXLabel and state.CursorYLabel;
// - where the pointer is over the curve, its colour word goes into state.HitSeriesColor (the
//   window chooses which of the curve's texts goes into state.HitSeriesTitle);
// - the X label is read back into a value, and the curve's value there is taken by ValueAtX;
// - marker `seriesIndex` of `markers` is set to that X and Y when the X lies within the bottom
//   axis's range (see kMarkerRangeSlack). Over a gap its Y is NaN: the chart does not draw it.
// A label that does not read as a number throws ConvertError, as readLabelValue does.
ReadoutStep readoutStep(Chart& chart, int seriesIndex, Series& markers, ReadoutState& state,
                        const FormatSettings& fs);

// The hit part of a step alone, for a curve no marker follows (the viewer's forecast): where the
// pointer is over the chart's series `seriesIndex`, its colour word goes into
// state.HitSeriesColor and the result is true; nothing else changes (no label, no marker).
bool readoutHit(Chart& chart, int seriesIndex, ReadoutState& state);
// The same for a series found by what it is (the viewer's estimates, whose index changes).
bool readoutHit(Chart& chart, const Series& series, ReadoutState& state);

} // namespace kp
