// Number texts: the axis label pattern "#,##0.###", the "%f" form, and the readers for
// decimal numbers (locale) and whole numbers.
#pragma once

#include "platform/formatsettings.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace kp {

// "#,##0.###": at least one integer digit, thousands grouped with the locale's group separator,
// at most three decimals (rounded) after its decimal separator, trailing zero decimals and then
// a bare separator left out, "-" before a negative value. 12.3456 -> "12.346", 1234.5 -> "1,234.5".
QString formatAxisValue(double value, const FormatSettings& fs);

// "%f": fixed notation, exactly two decimals after the locale's decimal separator, no grouping.
QString formatFixed(double value, const FormatSettings& fs);

// The decimal-number reader: optional blanks around, optional sign, digits, optional decimals
// after the locale's decimal separator, optional exponent. Anything else (a group separator
// included) throws ConvertError "'%s' is not a valid floating point value".
double strToFloat(const QString& text, const FormatSettings& fs);

// As strToFloat, but a text that is not a number gives nullopt instead of a failure.
std::optional<double> tryStrToFloat(QStringView text, const FormatSettings& fs);

// A signed decimal whole number within the 32-bit range ("+"/"-" then digits only).
std::optional<std::int32_t> tryReadInt32(QStringView text);

} // namespace kp
