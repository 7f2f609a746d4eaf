// Reading NOAA's three-day geomagnetic forecast (3-day-geomag-forecast.txt): when it was issued,
// and the planetary K index it forecasts for each three-hour interval of three UTC days.
//
// Every line's fate is decided by one rule, from the line and the part of the file the reading
// is in:
//   ":Issued: 2026 Dec 14 2205 UTC"           the issue time (the first such line outside the table
//                                             that names a moment)
//   "NOAA Kp index forecast 15 Dec - 17 Dec"  the table's title (the first one); the table follows
//   "          Dec 15    Dec 16    Dec 17"    the first line after the title that is not blank:
//                                             the table's three days
//   "00-03UT     2.67      3.33      4.00"    a row, from the days on: its interval ("00-03UT" to
//                                             "21-00UT") and one value per day
// The rows end at the first line that is neither blank nor a row, and at a last line that has no
// line feed (a transfer may have cut it). Blank lines never count; every other line (the Ap
// forecast, the probabilities, the rationale, comments) is passed over.
//
// A value is a K value as the report writes one, in thirds ("2.33") or whole ("2"); a storm tag
// after it ("5.33 (G1)") is left out. A row is placed by its interval, whatever the order. What
// cannot be placed for sure is a gap, never a value on a wrong day: a missing row, a row without
// exactly three values, an interval given twice, a value that is not a K value. The header names
// days without a year: each day takes the year that puts it nearest the issue day, so a forecast
// issued on 30 December for 31 Dec, Jan 01 and Jan 02 runs into the next year. Days that are not
// three days in a row within a week of the issue day name no days at all.
#pragma once

#include "platform/kpinterval.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace kp {

inline constexpr int kForecastDays = 3;
inline constexpr int kForecastIntervals = 8; // three-hour intervals per day
inline constexpr int kForecastPoints = kForecastDays * kForecastIntervals;
// Largest forecast taken; a real one is under 2 KB.
inline constexpr qsizetype kMaxForecastSize = 64 * 1024;

struct ForecastPoint
{
    QDateTime start; // the interval's start, UTC
    double value;    // the K value; NaN for a gap
    QString text;    // the value as written ("5.33"); empty when the row or the value is missing
};

struct ForecastContent
{
    std::optional<QDateTime> issued; // the issue line's moment, UTC
    std::vector<QDate> days;         // the table's three days; empty when it names none
    // The 24 intervals in time order, once the issue time and the three days are known; else none.
    std::vector<ForecastPoint> points;

    // Whether the bytes read as a forecast: the issue time, the three days and all 24 values.
    bool readsAsForecast() const;
};

// Reads forecast bytes of any kind; never throws.
ForecastContent readForecast(QByteArrayView bytes);

// Whether downloaded bytes are a forecast, before they replace the local copy: the empty text when
// they are (at most kMaxForecastSize bytes that read as a forecast, issued no more than a day after
// `now`: report/aheadofnow.h), else the reason ("the server sent something that is not a forecast:
// <its first words, cut>", "the forecast's issue time, 15.12.9999 22:05 UTC, lies more than a day
// after now").
QString checkForecast(const QByteArray& bytes, const QDateTime& now);

} // namespace kp
