#include "app/alertpath.h"

namespace kp {

void keepAlertState(SettingsFile& settings, const SendAlert& alert)
{
    switch (alert.source) {
    case AlertSource::Report:
        settings.setAlertState(alert.reportState);
        return;
    case AlertSource::Forecast:
        settings.setForecastAlertState(alert.forecastState);
        return;
    }
}

} // namespace kp
