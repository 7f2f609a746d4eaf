// When the now sources are fetched next: never sooner than every five minutes after the last
// fetch ended, plus a spread of up to a minute the caller draws for each fetch (so that many
// viewers do not arrive at once); after fetches in a row in which every source failed, 5, 10, 20,
// 40 ... minutes, at most an hour. Pure functions of the time; the window only carries them out.
#pragma once

#include <QDateTime>

namespace kp {

// The shortest wait between two fetches.
constexpr qint64 kNowIntervalSeconds = 5 * 60;
// The largest spread added to it.
constexpr int kNowMaxSpreadSeconds = 60;
// The longest wait after failures.
constexpr qint64 kNowLongestBackoffSeconds = 60 * 60;

// When the next fetch is due after one that ended at `now`; `failuresInRow` counts the fetches in a
// row in which every source failed, this one included (0 when any source answered).
// `spreadSeconds` is clamped to 0 .. kNowMaxSpreadSeconds.
QDateTime nextNowFetch(const QDateTime& now, int failuresInRow, int spreadSeconds);

// Whether a fetch is due: an invalid `due` (none was made yet) is; so is one further ahead than any
// schedule puts it (the clock was set back).
bool nowFetchIsDue(const QDateTime& now, const QDateTime& due);

} // namespace kp
