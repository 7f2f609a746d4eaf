/*
 * Turns an interval's start into its end and measures a value's age from there.
 */
#include "app/valueage.h"

#include "platform/kpinterval.h"

namespace kp {

QDateTime intervalEnd(const QDateTime& start)
{
    return start.addSecs(kKpIntervalSeconds);
}

qint64 valueAgeSeconds(const QDateTime& start, const QDateTime& now)
{
    return intervalEnd(start).secsTo(now);
}

} // namespace kp
