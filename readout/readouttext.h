// The readout's texts: the colour word of a curve, the value an axis label shows, and a value
// as the status bar writes it.
#pragma once

#include "platform/colors.h"
#include "platform/formatsettings.h"

#include <QString>

namespace kp {

// What the status bar says instead of a number where a curve has no value (a gap).
inline constexpr char kNoDataText[] = "no data";

// The readout's colour word: the colour text without its first two characters ("clLime" -> "Lime").
QString hitColorText(TColor color);

// The value an axis label shows. The label is read with the locale's decimal separator after its
// group separators are taken out, so "1,000" reads as 1000; anything else that is not a plain
// decimal number throws ConvertError "'%s' is not a valid floating point value".
double readLabelValue(const QString& label, const FormatSettings& fs);

// A curve's value in "%f" form ("4.00"), or "no data" for a gap (NaN): never "nan".
QString readoutValueText(double value, const FormatSettings& fs);

} // namespace kp
