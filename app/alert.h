// Whether the newest K value calls for an alert. An alert fires once per crossing: when the
// newest value reaches the threshold after a value below it, again only when the level rises
// further (G1, then G3), or after the values fell below the threshold and reached it again. Only
// news alerts: a value whose interval ended more than six hours ago never does, and one whose
// interval starts after now is not trusted at all (it never alerts, and kept state after now
// counts as none: it comes from a damaged or edited settings file). What was alerted
// last (its value's moment and level) is kept by the caller, in the settings file, so a restart or
// a second program does not alert twice. Pure functions; the window and the command line only
// send what they decide.
#pragma once

#include "platform/formatsettings.h"
#include "report/report.h"
#include "report/stormscale.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace kp {

// A value whose interval ended longer ago than this never alerts.
constexpr qint64 kAlertNewsSeconds = 6 * 3600;

// The level an alert needs; nullopt is off. Quiet is no threshold.
using AlertThreshold = std::optional<StormLevel>;

// How long a notification the user closed holds back alerts at its level.
constexpr qint64 kClosedAlertSeconds = 24 * 3600;

// A notification the user closed: no alert at its level or below is sent until `until` (a day
// after it was closed); a higher level alerts as before.
struct ClosedAlert
{
    StormLevel level = StormLevel::Quiet;
    QDateTime until; // UTC; invalid when none was closed

    bool operator==(const ClosedAlert&) const = default;
};

// Whether `closed` holds back an alert at `level` at `now`. A closing kept more than its hold
// after now comes from a damaged or edited file: it counts as none.
bool heldBack(const ClosedAlert& closed, StormLevel level, const QDateTime& now);

// What was alerted last.
struct AlertState
{
    QDateTime moment; // the start of the alerted value's interval, UTC; invalid when none was
    StormLevel level = StormLevel::Quiet;
    ClosedAlert closed{}; // kept apart in the settings file: an alert does not change it

    bool operator==(const AlertState&) const = default;
};

struct AlertDecision
{
    bool fire = false;
    double value = 0; // the newest known value, when fire
    QDateTime moment; // its interval's start, UTC
    StormLevel level = StormLevel::Quiet;
    QDateTime crossing{}; // where the run of values at or above the threshold began, UTC
    AlertState nextState; // what to keep after this decision (the state given when nothing fired)
};

// The decision for the report's points (in time order, gaps as NaN) at `now`. An alert the user's
// closed notification holds back (kept.closed) does not fire, and leaves the state as it was.
AlertDecision decideAlert(const QDateTime& now, const std::vector<KIndexPoint>& points,
                          AlertThreshold threshold, const AlertState& kept);

// What the alert says: its title ("Geomagnetic storm G2 (Kp 6-)", "Geomagnetic activity: active
// (Kp 4o)") and its body with the interval in UTC.
struct AlertMessage
{
    QString summary;
    QString body;
    bool critical = false;  // G4 and G5
    bool forecast = false;  // about the forecast (app/forecastalert.h), not a measured value
    bool estimated = false; // about NOAA's estimate (app/earlyalert.h), not a measured value
    StormLevel level = StormLevel::Quiet;
    QDateTime moment{};   // the alerted value's interval (the forecast's first interval at its level)
    QDateTime crossing{}; // the crossing it belongs to: where the run began (a forecast: its issue
                          // time); a rise within one crossing replaces the notification it stands in
};

AlertMessage alertMessage(const AlertDecision& decision, const FormatSettings& fs);

} // namespace kp
