// The line beside the summary that says what the pointer is over, in time and value: on a value
// "14.12.26 09-12 UTC: Kp 4o (active)", on the forecast the same with ", forecast", and on a pixel
// column of a long range that holds more than a day of values what a reader of the record looks
// for, "Oct 2003: mean 3.1, highest 9o (G5)". Plain data in, a text out.
#pragma once

#include "app/viewermodel.h"
#include "platform/formatsettings.h"
#include "report/momenttext.h"

#include <QString>
#include <limits>
#include <optional>

namespace kp {

// A pixel column of a longer range that holds more values than this (half a day of three-hour
// values; the year at the window's design size has about a day a column) is drawn as its mean and
// highest and read as a summary of the column; one with fewer as the values themselves.
constexpr double kColumnSummaryPoints = 4;

// What a pixel column of the curve holds (the chart's column summary, as plain data): its points
// [first, end) (in a longer range point k is column k of the history), how many of them have a
// value, their mean and their highest.
struct PointerColumn
{
    int first = 0;
    int end = 0;
    qint64 count = 0;
    double mean = std::numeric_limits<double>::quiet_NaN();
    double highest = std::numeric_limits<double>::quiet_NaN();
};

// What the pointer is over for the X span [xFrom, xTo) of the pixel column under it (the bottom
// axis's values at the column's left edge and at the next column's): in a longer range whose
// column holds more than kColumnSummaryPoints, the summary of `column` under the months it spans
// ("Oct 2003", "Oct–Dec 2003", "Nov 2003–Jan 2004"); else the value at xFrom. Empty where no
// value is (before any report, left or right of every point).
QString pointerLineText(const ViewerModel& model, double xFrom, double xTo, const std::optional<PointerColumn>& column,
                        const FormatSettings& fs);

// "14.12.26 09-12 UTC" (or "14.12.2026 09-12 UTC"): the day and the three hours of an interval
// starting at `moment`.
QString intervalText(const QDateTime& moment, YearDigits year = YearDigits::Two);

} // namespace kp
