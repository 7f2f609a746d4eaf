/*
 * Converts between readout values and the texts shown, leaving number parsing and formatting to
 * the platform functions.
 */
#include "readout/readouttext.h"

#include "platform/numbers.h"

#include <cmath>

namespace kp {

QString hitColorText(TColor color)
{
    return colorToString(color).mid(2);
}

double readLabelValue(const QString& label, const FormatSettings& fs)
{
    // If both separators were the same character, removing it would also remove the decimal one
    // and turn "1,5" into "15", so such a label is read unchanged.
    if (fs.thousandSeparator.isNull() || fs.thousandSeparator == fs.decimalSeparator ||
        !label.contains(fs.thousandSeparator))
        return strToFloat(label, fs);
    QString plain = label;
    plain.remove(fs.thousandSeparator);
    if (const auto value = tryStrToFloat(plain, fs))
        return *value;
    return strToFloat(label, fs); // fails with the label as shown
}

QString readoutValueText(double value, const FormatSettings& fs)
{
    if (std::isnan(value))
        return QString::fromLatin1(kNoDataText);
    return formatFixed(value, fs);
}

} // namespace kp
