/*
 * Works out when the next fetch is due, doubling the wait as failures repeat, and whether that
 * time has come.
 */
#include "app/nowschedule.h"

#include <algorithm>

namespace kp {
namespace {

constexpr int kLongestShift = 8; // 5 min * 2^8 is far past the longest wait

} // namespace

QDateTime nextNowFetch(const QDateTime& now, int failuresInRow, int spreadSeconds)
{
    qint64 wait = kNowIntervalSeconds;
    // One failure still waits the plain 5 minutes; three in a row shift by 2 for 20 minutes, and
    // five give 80, cut to 60.
    if (failuresInRow > 1)
        wait = std::min(kNowIntervalSeconds << std::min(failuresInRow - 1, kLongestShift),
                        kNowLongestBackoffSeconds);
    return now.toUTC().addSecs(wait + std::clamp(spreadSeconds, 0, kNowMaxSpreadSeconds));
}

bool nowFetchIsDue(const QDateTime& now, const QDateTime& due)
{
    if (!due.isValid())
        return true;
    const qint64 ahead = now.secsTo(due);
    return ahead <= 0 || ahead > kNowLongestBackoffSeconds + kNowMaxSpreadSeconds;
}

} // namespace kp
