/*
 * Turns ranges into their words and back through one table, so both directions agree, and gives
 * the span of seconds a range covers.
 */
#include "app/historyrange.h"

#include <iterator>
#include <limits>

namespace kp {
namespace {

const struct
{
    HistoryRange range;
    const char* key;
} kRangeKeys[] = {{HistoryRange::Report, "30d"}, {HistoryRange::Year, "1y"}, {HistoryRange::All, "all"}};

} // namespace

QString historyRangeKey(HistoryRange range)
{
    for (const auto& entry : kRangeKeys) {
        if (entry.range == range)
            return QLatin1String(entry.key);
    }
    // A value missing from the table gets the first word, "30d".
    return QLatin1String(std::begin(kRangeKeys)->key);
}

std::optional<HistoryRange> historyRangeFromKey(const QString& key)
{
    for (const auto& entry : kRangeKeys) {
        if (key == QLatin1String(entry.key))
            return entry.range;
    }
    return std::nullopt;
}

HistorySpanAsked historyRangeSpan(HistoryRange range, const QDateTime& now)
{
    // Only Year has a lower bound: at now = 1800000000 it starts at 1768464000, which is 31536000
    // seconds earlier. The upper end stays open.
    const qint64 from = range == HistoryRange::Year ? now.toSecsSinceEpoch() - kHistoryYearSeconds
                                                    : std::numeric_limits<qint64>::min();
    return {from, std::numeric_limits<qint64>::max()};
}

} // namespace kp
