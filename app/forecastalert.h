// Whether the forecast shown calls for an alert. It fires once per forecast issue: the first time a
// forecast issue is shown whose values still to come reach the threshold. A later issue alerts
// again; an issue no later than the one alerted last never does. What was alerted last (the
// issue's time) is kept by the caller in the settings file, apart from the measured values' alert,
// so neither alert holds back the other. Only news alerts: a forecast interval that has ended
// counts for nothing. Nothing dated after now is trusted: a forecast issued after now never
// alerts, and a kept issue time after now (a damaged or edited settings file) counts as none.
// Pure functions; the window and the command line only send what they decide.
#pragma once

#include "app/alert.h"
#include "platform/formatsettings.h"
#include "report/report.h"
#include "report/stormscale.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace kp {

// What was alerted last for a forecast.
struct ForecastAlertState
{
    QDateTime issued;     // the alerted forecast's issue time, UTC; invalid when none was
    ClosedAlert closed{}; // a forecast's notification the user closed (kept apart, as the measured one's)

    bool operator==(const ForecastAlertState&) const = default;
};

struct ForecastAlertDecision
{
    bool fire = false;
    double value = 0; // the highest forecast value still to come, when fire
    QDateTime moment; // the start of the first interval that reaches it, UTC
    StormLevel level = StormLevel::Quiet;
    QDateTime issued;             // the forecast's issue time
    ForecastAlertState nextState; // what to keep after this decision (the state given when nothing fired)
};

// The decision at `now` for the forecast points shown after the report (app/forecastpoints.h,
// shownForecast: gaps as NaN) of the forecast issued at `issued`.
ForecastAlertDecision decideForecastAlert(const QDateTime& now, const std::vector<KIndexPoint>& forecast,
                                          const std::optional<QDateTime>& issued, AlertThreshold threshold,
                                          const ForecastAlertState& kept);

// What the alert says: its title ("G2 storm forecast for 16.12.26", "Active conditions forecast for
// 16.12.26") and its body with the interval and the issue time in UTC; critical for G4 and G5.
AlertMessage forecastAlertMessage(const ForecastAlertDecision& decision, const FormatSettings& fs);

} // namespace kp
