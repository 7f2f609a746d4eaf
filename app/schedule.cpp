#include "app/schedule.h"

#include <algorithm>

namespace kp {
namespace {

constexpr int kLongestBackoffShift = 16; // 5 min * 2^16 is far past any slot

QDateTime utcMidnight(const QDateTime& now)
{
    return QDateTime(now.toUTC().date(), QTime(0, 0), Qt::UTC);
}

// Seconds from the day's first slot to `now`: negative before 00:35.
qint64 sinceFirstSlot(const QDateTime& now)
{
    const QDateTime midnight = utcMidnight(now);
    return midnight.secsTo(now) - qint64(kFirstSlotMinuteOfDay) * 60;
}

} // namespace

QDateTime lastSlot(const QDateTime& now)
{
    const QDateTime first = utcMidnight(now).addSecs(qint64(kFirstSlotMinuteOfDay) * 60);
    const qint64 since = sinceFirstSlot(now);
    if (since < 0)
        return first.addSecs(-kSlotIntervalSeconds); // 21:35 the day before
    return first.addSecs(since / kSlotIntervalSeconds * kSlotIntervalSeconds);
}

QDateTime nextSlot(const QDateTime& now)
{
    return lastSlot(now).addSecs(kSlotIntervalSeconds);
}

QDateTime nextCheckDue(const QDateTime& now, const CheckResult& result, int spreadSeconds)
{
    const QDateTime slot = nextSlot(now).addSecs(std::clamp(spreadSeconds, 0, kMaxSpreadSeconds));
    if (result.failuresInRow > 0) {
        const int shift = std::min(result.failuresInRow - 1, kLongestBackoffShift);
        return std::min(now.toUTC().addSecs(kFirstFailureRetrySeconds << shift), slot);
    }
    if (result.newIssue || !result.shownIssue)
        return slot;
    // The same issue again: wait for the newer one only when it is due (issued before the last slot).
    const QDateTime dueIssue = lastSlot(now).addSecs(-kIssueBeforeSlotSeconds);
    if (*result.shownIssue >= dueIssue)
        return slot;
    return std::min(now.toUTC().addSecs(kUnchangedRetrySeconds), slot);
}

bool checkIsDue(const QDateTime& now, const QDateTime& due)
{
    if (!due.isValid())
        return false;
    const qint64 ahead = now.secsTo(due);
    return ahead <= 0 || ahead > kSlotIntervalSeconds + kMaxSpreadSeconds;
}

} // namespace kp
