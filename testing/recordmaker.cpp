/*
 * Makes test records that come out the same on every run: a value depends only on the shape and
 * the interval's index, so no random state is kept. makeRecord() turns each index into a day, an
 * hour and a value and lets recordLine() format them. madeUpValue() and madeUpValueText() work the
 * same value out again from the index, so a test can compare an imported record with them.
 */
#include "testing/recordmaker.h"

#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kptest {

namespace {

// The day the record's day counts count from.
const QDate kFirstDay(1932, 1, 1);
constexpr int kIntervalsPerDay = 8;
constexpr int kHoursPerInterval = 3;
// The first decades: runs of kMissingRun missing values every kMissingEvery intervals.
constexpr qsizetype kEarlyIntervals = 30 * 365 * kIntervalsPerDay;
constexpr qsizetype kMissingEvery = 8000;
constexpr qsizetype kMissingRun = 2000;
// Later, a single missing value every kSingleMissingEvery intervals.
constexpr qsizetype kSingleMissingEvery = 997;
constexpr int kThirdsOnTheScale = 28; // 0o to 9o
// ap for each third of the K scale (0o, 0+, 1-, 1o, ..., 9o).
constexpr int kApOfThird[kThirdsOnTheScale] = {0,  2,  3,  4,  5,  6,  7,   9,   12,  15,  18,  22,  27,  32,
                                               39, 48, 56, 67, 80, 94, 111, 132, 154, 179, 207, 236, 300, 400};
constexpr char kHeader[] =
    "# Made-up Kp record for tests, in the layout of the Kp index since 1932 (GFZ Potsdam, CC BY 4.0)\n"
    "# YYY MM DD hh.h hh._m        days      days_m     Kp  ap D\n";
constexpr std::size_t kLineBuffer = 128;

// Index 0 is the shape's first day, whatever its date. In the early range 0 to 1999 are missing,
// 2000 to 7999 hold values and 8000 starts the next run.
bool isMissing(const RecordShape& shape, qsizetype index)
{
    if (!shape.missingValues)
        return false;
    if (index < kEarlyIntervals)
        return index % kMissingEvery < kMissingRun;
    return index % kSingleMissingEvery == 0;
}

// The value's third of the K scale: a slow wave with some noise, mostly quiet, now and then a storm.
int madeUpThird(const RecordShape& shape, qsizetype index)
{
    // Unsigned arithmetic wraps by definition, so the overflow here is harmless and repeatable.
    const unsigned mixed = unsigned(index) * 2654435761u + unsigned(shape.variant) * 40503u;
    const int noise = int((mixed >> 13) % 7);
    const int wave = int(6 + 5 * std::sin(double(index) / 97.0));
    const int storm = (mixed >> 7) % 211 == 0 ? 12 : 0;
    // The parts can add up to 11 + 6 + 12 = 29, past the end of kApOfThird, so the sum is held at
    // 27, which is 9o.
    return std::min(kThirdsOnTheScale - 1, wave + noise + storm);
}

QByteArray thirdText(int third)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", third / 3.0);
    return text;
}

} // namespace

qint64 recordMoment(const QDate& date, int startHour)
{
    return QDateTime(date, QTime(startHour, 0), Qt::UTC).toSecsSinceEpoch();
}

qint64 recordMoment(const RecordShape& shape, qsizetype index)
{
    return recordMoment(shape.firstDay, 0) + qint64(index) * kHoursPerInterval * 3600;
}

// Rounds up to whole days: 9 intervals give -16 / 8 + 1 = -1, the day before lastDay, and 8 give
// -15 / 8 + 1 = 0, lastDay itself, because the division truncates toward zero.
QDate firstDayEndingOn(const QDate& lastDay, qsizetype intervals)
{
    return lastDay.addDays(-(intervals + kIntervalsPerDay - 1) / kIntervalsPerDay + 1);
}

qint64 lastIntervalStart(const RecordShape& shape)
{
    return recordMoment(shape, shape.intervals - 1);
}

QByteArray recordLine(const QDate& date, int startHour, const char* kp, const char* ap, bool definitive)
{
    // Counted from 1932 even when the record starts later: 1932-01-02 at hour 3 gives 1.125.
    const double days = double(kFirstDay.daysTo(date)) + startHour / 24.0;
    char line[kLineBuffer];
    std::snprintf(line, sizeof line, "%04d %02d %02d %04.1f %05.2f %11.5f %11.5f %6s %4s %d\n", date.year(),
                  date.month(), date.day(), double(startHour), startHour + 1.5, days, days + 1.5 / 24, kp, ap,
                  definitive ? 1 : 0);
    return line;
}

double madeUpValue(const RecordShape& shape, qsizetype index)
{
    if (isMissing(shape, index))
        return std::numeric_limits<double>::quiet_NaN();
    // Goes through the text so that the number has the file's rounding: third 10 gives 3.333, not
    // 10 / 3.
    return thirdText(madeUpThird(shape, index)).toDouble();
}

QByteArray madeUpValueText(const RecordShape& shape, qsizetype index)
{
    return isMissing(shape, index) ? QByteArray() : thirdText(madeUpThird(shape, index));
}

QByteArray makeRecord(const RecordShape& shape)
{
    QByteArray record(kHeader);
    record.reserve(shape.intervals * 64 + record.size());
    for (qsizetype i = 0; i < shape.intervals; ++i) {
        const QDate date = shape.firstDay.addDays(i / kIntervalsPerDay);
        const int hour = int(i % kIntervalsPerDay) * kHoursPerInterval;
        const bool missing = isMissing(shape, i);
        const int third = missing ? 0 : madeUpThird(shape, i);
        const QByteArray kp = missing ? QByteArray("-1.000") : thirdText(third);
        const QByteArray ap = missing ? QByteArray("-1") : QByteArray::number(kApOfThird[third]);
        // With the default shape, indexes 0 to 269759 are definitive and the last 240 preliminary.
        record += recordLine(date, hour, kp.constData(), ap.constData(), i < shape.intervals - shape.preliminary);
    }
    return record;
}

} // namespace kptest
