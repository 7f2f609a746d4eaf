// The words NOAA's text products write moments with: English month names ("Dec"), groups of
// digits ("14", "2205", "2026"), and the "UT" or "UTC" after a clock time. Shared by the readers of
// the report's and the forecast's issue lines and the forecast's table header.
#pragma once

#include <QDateTime>
#include <QStringView>
#include <optional>

namespace kp {

// The month an English three-letter name stands for, in any case ("Dec", "DEC": 12); -1 for
// anything else.
int monthNumber(QStringView word);

// Digits ("0" to "9") only, at least one.
bool allDigits(QStringView word);

// Digits only, at most `maxDigits` of them, as a number; -1 when the word is empty, holds anything
// else or is longer.
int digitsValue(QStringView word, qsizetype maxDigits);

// The UTC moment an issue line's words name: a year of up to four digits, a month name, a day of
// up to two digits, the clock time as four digits "hhmm", and the zone "UT" or "UTC". nullopt when
// they do not name a real moment.
std::optional<QDateTime> issueMoment(QStringView year, QStringView month, QStringView day, QStringView hhmm,
                                     QStringView zone);

} // namespace kp
