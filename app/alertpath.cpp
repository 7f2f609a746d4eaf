/*
 * Sorts alerts into two kept records: the forecast's, and one shared by measured values and the
 * estimate.
 */
#include "app/alertpath.h"

namespace kp {

void keepAlertState(SettingsFile& settings, const SendAlert& alert)
{
    switch (alert.source) {
    case AlertSource::Report:
    case AlertSource::Estimate:
        settings.setAlertState(alert.reportState);
        return;
    case AlertSource::Forecast:
        settings.setForecastAlertState(alert.forecastState);
        return;
    }
}

void keepClosedAlert(SettingsFile& settings, const AlertMessage& message, const QDateTime& now)
{
    // This is the longest hold heldBack accepts: with `until` more than 86400 seconds ahead, the
    // closing would count as none.
    const ClosedAlert closed{message.level, now.toUTC().addSecs(kClosedAlertSeconds)};
    if (message.forecast)
        settings.setClosedForecastAlert(closed);
    else
        settings.setClosedAlert(closed);
}

} // namespace kp
