// The chart's readout as assistive technology reads it (the chart's accessible value): the
// K-index at the pointer's X as the first marker takes it (ValueAtX of the curve), with the moment
// of that value; beyond the report's last value, the forecast's. The status bar's panels say where
// the pointer is and what the last followed line holds there; this says what the curve holds.
#pragma once

#include "chart/series.h"
#include "platform/formatsettings.h"

#include <QString>
#include <limits>

namespace kp {

struct SpokenReadout
{
    QString text; // "Kp 3.33 at 01.11.23 12:00 UTC", "No data at ...", "No value here"
    double value = std::numeric_limits<double>::quiet_NaN(); // the value read; NaN for none
};

// `x`: the pointer's X as the readout reads it back from its label; `forecast` may be null.
SpokenReadout spokenReadout(const Series& curve, const Series* forecast, double x, const FormatSettings& fs);

} // namespace kp
