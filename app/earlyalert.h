// The early alert: NOAA's one-minute estimate of the planetary K index reaches the alert threshold,
// so a storm alerts within minutes of its start instead of after the report. It shares the
// measured values' kept state (app/alert.h), with the start of the estimate's three-hour interval
// as the moment: the estimate takes the place of the value its interval will have, after the
// report's values (and, for intervals the report does not hold yet, the last estimate of each), and
// the measured values' rule decides. So one crossing alerts once, whichever source sees it first:
// the report's value for the same interval and level says nothing more, a higher level alerts
// again, and an estimate that falls back and rises again within its interval alerts no second time.
// Only a fresh estimate (at most kNowOldSeconds old, none from the future) alerts. Pure functions.
#pragma once

#include "app/alert.h"
#include "report/nowcast.h"

#include <vector>

namespace kp {

// An estimate or a solar-wind value older than this is old: said so, and never alerted.
constexpr qint64 kNowOldSeconds = 15 * 60;

struct EarlyAlertDecision
{
    bool fire = false;
    NowcastPoint estimate; // the newest estimate, when fire
    StormLevel level = StormLevel::Quiet;
    QDateTime crossing{}; // where the run it belongs to began (the measured values' rule's)
    AlertState nextState; // what to keep (the state given when nothing fired)
};

// The start of the three-hour UTC interval that holds `time`.
QDateTime intervalStartOf(const QDateTime& time);

// The decision for the newest of `estimates` (in time order) after the report's `points`, at `now`.
EarlyAlertDecision decideEarlyAlert(const QDateTime& now, const std::vector<KIndexPoint>& points,
                                    const std::vector<NowcastPoint>& estimates, AlertThreshold threshold,
                                    const AlertState& kept);

// "Geomagnetic storm G1 likely now (estimated Kp 5.33 at 20:41 UTC)" ("Geomagnetic activity:
// active likely now (...)" below G1), and a body with the interval.
AlertMessage earlyAlertMessage(const EarlyAlertDecision& decision, const FormatSettings& fs);

// An estimate as the texts write it: two decimals, the locale's decimal separator ("5.33").
QString estimateText(double value, const FormatSettings& fs);

} // namespace kp
