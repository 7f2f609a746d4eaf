/*
 * Labels a time axis on UTC hour, day, week, month or year boundaries. calendarTicks() converts
 * the axis range to seconds and walks the steps from fine to coarse, passing over those too fine
 * for the span or the pixels. For the others, stepMoments() lists the boundaries and tickText()
 * words them, and the first step whose labels all keep their distance wins.
 */
#include "chart/calendarticks.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace kp {
namespace {

constexpr qint64 kSecondsPerHour = 3600;
constexpr qint64 kSecondsPerDay = 24 * kSecondsPerHour;
// The Julian day of 1970-01-01, where UTC seconds count from.
constexpr qint64 kEpochJulianDay = 2440588;
// Days from 1970-01-01 (a Thursday) to the first Monday after it.
constexpr qint64 kFirstMonday = 4;
// From these spans on, no finer step than a month (a year) is taken.
constexpr qint64 kMonthSpanFrom = 90 * kSecondsPerDay;
constexpr qint64 kYearSpanFrom = 4 * 365 * kSecondsPerDay;
// Never more ticks than this are tried for one step.
constexpr qint64 kMaxCalendarTicks = 2000;

// The order counts: calendarTicks() compares units with < to find those finer than a month or a
// year.
enum class Unit { Hour, Day, Week, Month, Year };

struct Step
{
    Unit unit;
    int count;
    qint64 shortest; // its shortest length in seconds
};

constexpr qint64 kShortestMonth = 28 * kSecondsPerDay;
constexpr qint64 kShortestYear = 365 * kSecondsPerDay;

// From the finest to the coarsest.
constexpr Step kSteps[] = {
    {Unit::Hour, 1, kSecondsPerHour},     {Unit::Hour, 3, 3 * kSecondsPerHour},
    {Unit::Hour, 6, 6 * kSecondsPerHour}, {Unit::Hour, 12, 12 * kSecondsPerHour},
    {Unit::Day, 1, kSecondsPerDay},       {Unit::Day, 2, 2 * kSecondsPerDay},
    {Unit::Day, 3, 3 * kSecondsPerDay},   {Unit::Week, 1, 7 * kSecondsPerDay},
    {Unit::Week, 2, 14 * kSecondsPerDay}, {Unit::Month, 1, kShortestMonth},
    {Unit::Month, 2, 2 * kShortestMonth}, {Unit::Month, 3, 3 * kShortestMonth},
    {Unit::Month, 6, 6 * kShortestMonth}, {Unit::Year, 1, kShortestYear},
    {Unit::Year, 2, 2 * kShortestYear},   {Unit::Year, 5, 5 * kShortestYear},
    {Unit::Year, 10, 10 * kShortestYear}, {Unit::Year, 20, 20 * kShortestYear},
    {Unit::Year, 50, 50 * kShortestYear}, {Unit::Year, 100, 100 * kShortestYear},
};

// Floor division: moments before 1970 are negative.
qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division rounds towards zero, so one is taken off when the signs differ and a remainder
    // is left. Moment -1 thus gives day -1, which is 1969-12-31, and not day 0.
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

QDate dateOf(qint64 moment)
{
    return QDate::fromJulianDay(kEpochJulianDay + floorDiv(moment, kSecondsPerDay));
}

qint64 momentOf(const QDate& date)
{
    return (date.toJulianDay() - kEpochJulianDay) * kSecondsPerDay;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString dayText(const QDate& d)
{
    return twoDigits(d.day()) + QLatin1Char('.') + twoDigits(d.month()) + QLatin1Char('.') +
           twoDigits(d.year() % 100);
}

QString tickText(Unit unit, qint64 moment, const FormatSettings& fs)
{
    const QDate d = dateOf(moment);
    switch (unit) {
    case Unit::Hour: {
        const qint64 second = moment - floorDiv(moment, kSecondsPerDay) * kSecondsPerDay;
        // Midnight shows the date, so a row of hour labels also tells where the day changes.
        if (second == 0)
            return dayText(d);
        return twoDigits(int(second / kSecondsPerHour)) + fs.timeSeparator + QStringLiteral("00");
    }
    case Unit::Day:
    case Unit::Week:
        return dayText(d);
    case Unit::Month:
        return twoDigits(d.month()) + QLatin1Char('.') + QString::number(d.year());
    case Unit::Year:
        return QString::number(d.year());
    }
    return {};
}

// The moments of a step's ticks within [from, to].
std::vector<qint64> stepMoments(const Step& step, qint64 from, qint64 to)
{
    std::vector<qint64> moments;
    switch (step.unit) {
    case Unit::Hour:
    case Unit::Day:
    case Unit::Week: {
        // These units have a fixed length in UTC seconds, so plain arithmetic finds their ticks.
        // Months and years vary and go through dates below.
        const qint64 length = step.unit == Unit::Hour  ? step.count * kSecondsPerHour
                              : step.unit == Unit::Day ? step.count * kSecondsPerDay
                                                       : step.count * 7 * kSecondsPerDay;
        // Without this shift the weeks would start on Thursdays, as 1970-01-01 did.
        const qint64 offset = step.unit == Unit::Week ? kFirstMonday * kSecondsPerDay : 0;
        // Starts at the first multiple at or after from: with hours, 3600 stays 3600 and 3601
        // becomes 7200. Multiples count from a fixed moment, so ticks keep their dates when the
        // range scrolls.
        for (qint64 m = floorDiv(from - offset + length - 1, length) * length + offset; m <= to; m += length)
            moments.push_back(m);
        break;
    }
    case Unit::Month:
    case Unit::Year: {
        const QDate start = dateOf(from);
        const int months = step.unit == Unit::Month ? step.count : 12 * step.count;
        // Month numbers counted from year 0, so that a step of n months (years) falls on multiples.
        qint64 index = qint64(start.year()) * 12 + (start.month() - 1);
        // Rounds up to a multiple of the step. From 15 February 2024 with three months, index
        // 24289 becomes 24291, which is April 2024.
        index = floorDiv(index + months - 1, months) * months;
        for (;; index += months) {
            const QDate d(int(floorDiv(index, 12)), int(index - floorDiv(index, 12) * 12) + 1, 1);
            const qint64 m = momentOf(d);
            if (m > to)
                break;
            // The first month may have begun before the range: from 15 February with a step of one
            // month, 1 February is passed over.
            if (m >= from)
                moments.push_back(m);
        }
        break;
    }
    }
    return moments;
}

} // namespace

std::vector<CalendarTick> calendarTicks(double minimum, double maximum, const CalendarScale& scale,
                                        int lengthPixels, const std::function<int(const QString&)>& width,
                                        int spacing, const FormatSettings& fs)
{
    if (!scale.enabled() || !(maximum > minimum) || !std::isfinite(minimum) || !std::isfinite(maximum) ||
        lengthPixels <= 0)
        return {};
    const double fromSeconds = double(scale.origin) + minimum * scale.secondsPerUnit;
    const double toSeconds = double(scale.origin) + maximum * scale.secondsPerUnit;
    // Beyond the dates a QDate holds, nothing is labelled.
    constexpr double kLimit = 1e14;
    if (std::fabs(fromSeconds) > kLimit || std::fabs(toSeconds) > kLimit)
        return {};
    // Rounded inwards, so that no tick falls outside the range. Pixel positions below still count
    // from the unrounded start.
    const qint64 from = qint64(std::ceil(fromSeconds));
    const qint64 to = qint64(std::floor(toSeconds));
    const qint64 span = to - from;
    const double pixelsPerSecond = lengthPixels / (toSeconds - fromSeconds);
    for (const Step& step : kSteps) {
        // A span of exactly three days already rules out hours, 100 days start at months, and five
        // years leave only year steps.
        if ((step.unit == Unit::Hour && span >= kHourSpanLimit) ||
            (step.unit < Unit::Month && span >= kMonthSpanFrom) ||
            (step.unit < Unit::Year && span >= kYearSpanFrom))
            continue;
        // Dividing by the shortest length estimates the count on the high side, and it is checked
        // before any moments are listed.
        if (span / step.shortest > std::min<qint64>(lengthPixels, kMaxCalendarTicks))
            continue; // more ticks than pixels: none could be read
        std::vector<CalendarTick> ticks;
        bool fits = true;
        double lastPixel = 0;
        int lastWidth = 0;
        for (const qint64 m : stepMoments(step, from, to)) {
            QString text = tickText(step.unit, m, fs);
            const int w = width(text);
            const double pixel = (double(m) - fromSeconds) * pixelsPerSecond;
            // Labels are taken as centred on their ticks, so two neighbours need half of each
            // width plus the spacing: widths 40 and 50 with spacing 6 need 51 pixels.
            if (!ticks.empty() && pixel - lastPixel < (lastWidth + w) / 2.0 + spacing) {
                // One clash rejects the whole step, since dropping single labels would leave
                // uneven gaps.
                fits = false;
                break;
            }
            // Back from UTC seconds to the axis's own units, the reverse of the conversion at the
            // top.
            ticks.push_back({(double(m) - double(scale.origin)) / scale.secondsPerUnit, std::move(text)});
            lastPixel = pixel;
            lastWidth = w;
        }
        // A step with no boundary in the range counts as fitting too, and ends the search with an
        // empty list.
        if (fits)
            return ticks;
    }
    return {};
}

} // namespace kp
