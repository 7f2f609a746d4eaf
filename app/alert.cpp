#include "app/alert.h"

#include "app/valueage.h"
#include "report/momenttext.h"

#include <cmath>

namespace kp {

bool heldBack(const ClosedAlert& closed, StormLevel level, const QDateTime& now)
{
    return closed.until.isValid() && now < closed.until && now.secsTo(closed.until) <= kClosedAlertSeconds &&
           level <= closed.level;
}

AlertDecision decideAlert(const QDateTime& now, const std::vector<KIndexPoint>& points,
                          AlertThreshold threshold, const AlertState& kept)
{
    AlertDecision decision;
    decision.nextState = kept;
    if (!threshold || *threshold == StormLevel::Quiet)
        return decision;
    // Kept state after now comes from a damaged or edited file: it counts as none.
    const bool keptTrusted = kept.moment.isValid() && kept.moment <= now;
    // The newest known value, and where the run of values at or above the threshold that ends in
    // it began (gaps do not break a run). A value whose interval starts after now is not known.
    std::optional<std::size_t> newest;
    QDateTime runStart;
    for (std::size_t i = points.size(); i > 0; --i) {
        const KIndexPoint& point = points[i - 1];
        if (std::isnan(point.y) || (point.moment.isValid() && point.moment > now))
            continue;
        if (stormLevel(point.y) < *threshold)
            break;
        if (!newest)
            newest = i - 1;
        runStart = point.moment;
    }
    if (!newest) {
        // The newest known value is below the threshold (or there is none).
        return decision;
    }
    const KIndexPoint& point = points[*newest];
    if (!point.moment.isValid() || valueAgeSeconds(point.moment, now) > kAlertNewsSeconds)
        return decision;
    const StormLevel level = stormLevel(point.y);
    // An alert within this run already: only a higher level alerts again.
    const bool alertedInRun = keptTrusted && kept.moment >= runStart;
    if (alertedInRun && level <= kept.level)
        return decision;
    if (heldBack(kept.closed, level, now))
        return decision;
    decision.fire = true;
    decision.value = point.y;
    decision.moment = point.moment.toUTC();
    decision.level = level;
    decision.crossing = runStart.toUTC();
    decision.nextState = {decision.moment, level, kept.closed};
    return decision;
}

AlertMessage alertMessage(const AlertDecision& decision, const FormatSettings& fs)
{
    AlertMessage message;
    const QString value = QStringLiteral("Kp ") + thirdsText(decision.value);
    const QString level = stormLevelText(decision.level);
    if (decision.level >= StormLevel::G1) {
        const QString scale = level.section(QLatin1Char(' '), 0, 0); // "G2 moderate storm" -> "G2"
        message.summary = QStringLiteral("Geomagnetic storm %1 (%2)").arg(scale, value);
    } else {
        message.summary = QStringLiteral("Geomagnetic activity: %1 (%2)").arg(level, value);
    }
    message.body = QStringLiteral("%1 (%2) in the three hours from %3.")
                       .arg(value, level, utcMomentText(decision.moment, fs));
    message.critical = decision.level >= StormLevel::G4;
    message.level = decision.level;
    message.moment = decision.moment;
    message.crossing = decision.crossing;
    return message;
}

} // namespace kp
