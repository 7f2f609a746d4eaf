// The one clock: every "now" of the programs (two-digit years, staleness, schedules) comes from a
// Clock handed down from the program's start, so tests can set and move time.
#pragma once

#include <QDateTime>
#include <functional>

namespace kp {

// Gives the current moment (UTC).
using Clock = std::function<QDateTime()>;

// The system's clock.
inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTimeUtc(); };
}

// The year `clock` says it is, in UTC.
inline int currentYear(const Clock& clock)
{
    return clock().toUTC().date().year();
}

} // namespace kp
