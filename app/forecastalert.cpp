#include "app/forecastalert.h"

#include "app/valueage.h"
#include "report/momenttext.h"

#include <cmath>

namespace kp {

ForecastAlertDecision decideForecastAlert(const QDateTime& now, const std::vector<KIndexPoint>& forecast,
                                          const std::optional<QDateTime>& issued, AlertThreshold threshold,
                                          const ForecastAlertState& kept)
{
    ForecastAlertDecision decision;
    decision.nextState = kept;
    // A forecast issued after now is not trusted.
    if (!threshold || *threshold == StormLevel::Quiet || !issued || !issued->isValid() || *issued > now)
        return decision;
    // Kept state after now comes from a damaged or edited file: it counts as none.
    if (kept.issued.isValid() && kept.issued <= now && *issued <= kept.issued)
        return decision; // this issue, or a later one, alerted already
    // The highest value of the intervals still to come (the first interval that reaches it).
    const KIndexPoint* highest = nullptr;
    for (const KIndexPoint& point : forecast) {
        if (std::isnan(point.y) || !point.moment.isValid() || valueAgeSeconds(point.moment, now) >= 0)
            continue;
        if (!highest || point.y > highest->y)
            highest = &point;
    }
    if (!highest || stormLevel(highest->y) < *threshold)
        return decision;
    if (heldBack(kept.closed, stormLevel(highest->y), now))
        return decision; // its notification at this level was closed by the user
    decision.fire = true;
    decision.value = highest->y;
    decision.moment = highest->moment.toUTC();
    decision.level = stormLevel(highest->y);
    decision.issued = issued->toUTC();
    decision.nextState = {decision.issued, kept.closed};
    return decision;
}

AlertMessage forecastAlertMessage(const ForecastAlertDecision& decision, const FormatSettings& fs)
{
    AlertMessage message;
    const QString day = dayText(decision.moment.toUTC().date());
    const QString level = stormLevelText(decision.level);
    if (decision.level >= StormLevel::G1) {
        message.summary = QStringLiteral("%1 storm forecast for %2").arg(stormLevelName(decision.level), day);
    } else {
        QString name = stormLevelName(decision.level);
        name[0] = name[0].toUpper();
        message.summary = QStringLiteral("%1 conditions forecast for %2").arg(name, day);
    }
    message.body = QStringLiteral("Kp %1 (%2) forecast for the three hours from %3; forecast issued %4.")
                       .arg(thirdsText(decision.value), level, utcMomentText(decision.moment, fs),
                            utcMomentText(decision.issued, fs));
    message.critical = decision.level >= StormLevel::G4;
    message.forecast = true;
    message.level = decision.level;
    message.moment = decision.moment;
    message.crossing = decision.issued;
    return message;
}

} // namespace kp
