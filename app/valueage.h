// How old a K value is: each value covers a three-hour interval, and its age counts from the end
// of that interval (the value for 12-15 UTC is 3 hours old at 18:00). The summary's stale warning
// and the alert decision both measure age this way.
#pragma once

#include <QDateTime>

namespace kp {

// The end of the interval that starts at `start` (a point's moment).
QDateTime intervalEnd(const QDateTime& start);

// Seconds from the end of the interval starting at `start` to `now`; negative while it runs.
qint64 valueAgeSeconds(const QDateTime& start, const QDateTime& now);

} // namespace kp
