#include "app/valueage.h"

namespace kp {

QDateTime intervalEnd(const QDateTime& start)
{
    return start.addSecs(kValueIntervalSeconds);
}

qint64 valueAgeSeconds(const QDateTime& start, const QDateTime& now)
{
    return intervalEnd(start).secsTo(now);
}

} // namespace kp
