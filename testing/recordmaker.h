// Kp records made up for tests and benchmarks, in the layout of GFZ Potsdam's Kp_ap_since_1932.txt:
// a few comment lines, then one line per three-hour interval from the first day on (1932-01-01, or
// a later day for a record that must end near a test's now: the record is taken only while its
// last line is news), values in thirds, long runs of missing values in the first decades and single
// ones later, the newest intervals preliminary.
#pragma once

#include <QByteArray>
#include <QDate>

namespace kptest {

// Intervals in the whole record up to the mid-2020s: 94 years of eight a day.
inline constexpr qsizetype kWholeRecordIntervals = 270'000;

struct RecordShape
{
    qsizetype intervals = kWholeRecordIntervals;
    // The last this many intervals are preliminary (flag D 0).
    qsizetype preliminary = 8 * 30;
    // Long runs of missing values in the first decades, single missing values later.
    bool missingValues = true;
    // Changes every value (not the layout), so two records of one shape can differ.
    int variant = 0;
    // The day of the first line.
    QDate firstDay{1932, 1, 1};
};

// The first day of a record of `intervals` whole days' intervals whose last line is on `lastDay`.
QDate firstDayEndingOn(const QDate& lastDay, qsizetype intervals);

// The start of the record's last interval, UTC seconds since 1970.
qint64 lastIntervalStart(const RecordShape& shape);

// A whole record file.
QByteArray makeRecord(const RecordShape& shape = {});

// One interval's line; `kp` and `ap` as the file writes them ("3.333", "-1.000"; "18", "-1").
QByteArray recordLine(const QDate& date, int startHour, const char* kp, const char* ap, bool definitive);

// The moment of the interval that starts on `date` at `startHour`, UTC seconds since 1970.
qint64 recordMoment(const QDate& date, int startHour);
// The moment of the record's interval `index`, UTC seconds since 1970.
qint64 recordMoment(const RecordShape& shape, qsizetype index);

// The value the made-up record holds at interval `index` (NaN when missing), and its text.
double madeUpValue(const RecordShape& shape, qsizetype index);
QByteArray madeUpValueText(const RecordShape& shape, qsizetype index);

} // namespace kptest
