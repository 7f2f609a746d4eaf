// What the local history holds, as plain data: one K value per three-hour interval with where it
// came from, and the stored values of a span read back as columns for the chart and the export.
#pragma once

#include "platform/kpinterval.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace kp {

// The earliest moment the history keeps: 1932-01-01 00:00 UTC, the first interval of GFZ
// Potsdam's record (38 years of 365 days and 10 leap days before 1970).
inline constexpr qint64 kEarliestHistoryMoment = -qint64(38 * 365 + 10) * 24 * 3600;

// Where a stored value came from. The numbers are what the store writes; never change them.
enum class HistorySource : int {
    None = 0,              // no value (a gap in the columns read back)
    Report = 1,            // NOAA's daily report: an estimate
    PreliminaryRecord = 2, // GFZ Potsdam's record, flag D 0: an estimate
    DefinitiveRecord = 3,  // GFZ Potsdam's record, flag D 1
};

// Every source a stored value may have, by its number: the one list the store's schema, its merge
// rules and its reads are built from.
inline constexpr HistorySource kStoredHistorySources[] = {
    HistorySource::Report, HistorySource::PreliminaryRecord, HistorySource::DefinitiveRecord};

// The source a stored number stands for; None for any other number.
HistorySource historySourceOf(int stored);

// One value for a merge.
struct HistoryValue
{
    qint64 moment = 0; // the interval's start, UTC seconds since 1970; a multiple of kKpIntervalSeconds
    double value = 0;  // NaN: a gap, which is never stored and never replaces a value
    QString text;      // the value as the source wrote it ("2.33", "3.333")
    HistorySource source = HistorySource::Report;
};

// The stored values of a span, by column: every three-hour mark from the first stored value in
// the span to the last, a gap (NaN, empty text, None) where nothing is stored; or, read for the
// export (HistoryStore::readStored), only the stored values, in time order.
struct HistoryColumns
{
    std::vector<qint64> moments;        // UTC seconds, kKpIntervalSeconds apart (with the gaps)
    std::vector<double> values;         // NaN for a gap
    std::vector<QString> texts;         // as the source wrote them; only when asked for
    std::vector<HistorySource> sources; // None for a gap

    std::size_t size() const { return moments.size(); }
    bool empty() const { return moments.empty(); }
};

} // namespace kp
