/*
 * Takes one curve through a readout step: pointer to axis labels, label back to X, X to the
 * curve's Y, and from there to the marker. The hit test is separate, so it can also run alone.
 */
#include "readout/readoutstep.h"

#include "readout/readouttext.h"
#include "readout/valueatx.h"

namespace kp {

ReadoutStep readoutStep(Chart& chart, int seriesIndex, Series& markers, ReadoutState& state,
                        const FormatSettings& fs)
{
    ReadoutStep step;
    step.series = chart.series(seriesIndex);
    Series& curve = *step.series;
    const QPointF values = chart.cursorValues(curve);
    state.CursorXLabel = chart.bottomAxis().labelText(values.x());
    state.CursorYLabel = chart.leftAxis().labelText(values.y());
    step.onCurve = readoutHit(chart, seriesIndex, state);
    // Reading the label back makes x the value the user sees. If this throws, the labels and any
    // hit colour are already in state, but the marker has not moved.
    step.x = readLabelValue(state.CursorXLabel, fs);
    step.y = ValueAtX(curve, step.x);
    const Axis& bottom = chart.bottomAxis();
    // For an axis from 10 to 20, an x of 9.95 still moves the marker and 20 does not.
    if (step.x < bottom.maximum() && step.x >= bottom.minimum() - kMarkerRangeSlack) {
        markers.setX(seriesIndex, step.x);
        markers.setY(seriesIndex, step.y);
        step.markerMoved = true;
    }
    return step;
}

bool readoutHit(Chart& chart, int seriesIndex, ReadoutState& state)
{
    return readoutHit(chart, *chart.series(seriesIndex), state);
}

bool readoutHit(Chart& chart, const Series& curve, ReadoutState& state)
{
    // A miss returns before anything is written, so the last hit's colour stays.
    if (chart.hitTest(curve) == -1)
        return false;
    state.HitSeriesColor = hitColorText(curve.colorAt(0));
    return true;
}

} // namespace kp
