// The ranges the values are shown or exported over: the report's 30 days, the last year of the
// history, or all of it. The window's range choice, its settings key and the command line's
// --range name them with the same words ("30d", "1y", "all").
#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace kp {

enum class HistoryRange {
    Report, // the report's 30 days, as the report gives them
    Year,   // the history's values of the last 365 days
    All,    // every value in the history
};

// How far back "the last year" goes.
inline constexpr qint64 kHistoryYearSeconds = 365 * 24 * 3600;

// "30d", "1y", "all".
QString historyRangeKey(HistoryRange range);
// The range a word names; nullopt for any other word.
std::optional<HistoryRange> historyRangeFromKey(const QString& key);

// The stored moments a longer range shows, from <= moment < to (UTC seconds); for Report, the
// whole history too (the report's range is the report's own).
struct HistorySpanAsked
{
    qint64 from = 0;
    qint64 to = 0;
};
HistorySpanAsked historyRangeSpan(HistoryRange range, const QDateTime& now);

} // namespace kp
