/*
 * Decides whether the newest estimate raises an alert, and words that alert. decideEarlyAlert
 * lines up one value per interval, from the report first and the estimates after it, and lets
 * decideAlert judge that run against the kept state. The caller passes the returned nextState as
 * the kept state of the next call. earlyAlertMessage reads the interval's start from nextState, so
 * it is meant for a decision that fired.
 */
#include "app/earlyalert.h"

#include "app/summary.h"
#include "app/valueage.h"
#include "platform/kpinterval.h"
#include "report/momenttext.h"

#include <algorithm>
#include <cmath>

namespace kp {
namespace {

// The last estimate within each interval from `from` up to (not with) `until`, as points.
void addIntervalEstimates(std::vector<KIndexPoint>& points, const std::vector<NowcastPoint>& estimates,
                          const QDateTime& from, const QDateTime& until)
{
    // Needs the estimates in time order: one is the last of its interval when the next belongs to
    // another. With 20:59 followed by 21:00, the 20:59 value stands for the interval from 18:00.
    for (std::size_t i = 0; i < estimates.size(); ++i) {
        const QDateTime start = intervalStartOf(estimates[i].time);
        if (start < from || start >= until)
            continue;
        const bool lastOfInterval =
            i + 1 == estimates.size() || intervalStartOf(estimates[i + 1].time) != start;
        if (lastOfInterval) {
            KIndexPoint point;
            point.moment = start;
            point.y = estimates[i].value;
            points.push_back(point);
        }
    }
}

} // namespace

QDateTime intervalStartOf(const QDateTime& time)
{
    const QDateTime utc = time.toUTC();
    // Integer division drops the hours past the interval's start: for 20:41, 20 / 3 is 6, and 6 *
    // 3 gives 18:00.
    const int hour = utc.time().hour() / kKpIntervalHours * kKpIntervalHours;
    return QDateTime(utc.date(), QTime(hour, 0), Qt::UTC);
}

EarlyAlertDecision decideEarlyAlert(const QDateTime& now, const std::vector<KIndexPoint>& points,
                                    const std::vector<NowcastPoint>& estimates, AlertThreshold threshold,
                                    const AlertState& kept)
{
    EarlyAlertDecision decision;
    // Set before the early returns, so that each of them hands the kept state back unchanged.
    decision.nextState = kept;
    const NowcastPoint* newestKnown = newestBy(estimates, now);
    if (!newestKnown || !threshold)
        return decision;
    const NowcastPoint& newest = *newestKnown;
    // In whole seconds: an age of 900 still passes, 901 does not.
    const qint64 age = newest.time.secsTo(now);
    if (age < 0 || age > kNowOldSeconds)
        return decision;
    const QDateTime interval = intervalStartOf(newest.time);
    // The report's known values before the estimate's interval, then the estimates of the intervals
    // after the report's last known value, then the estimate itself as its interval's value.
    std::vector<KIndexPoint> run;
    QDateTime reportEnd;
    // A value the report already has for the estimate's own interval is left out, so the run holds
    // one value for that interval. Gaps do not move reportEnd, which lets estimates fill the
    // intervals after the last known value. Each known point overwrites reportEnd, so the points
    // must come in time order.
    for (const KIndexPoint& point : points) {
        if (std::isnan(point.y) || !point.moment.isValid() || point.moment.toUTC() >= interval)
            continue;
        run.push_back(point);
        reportEnd = intervalEnd(point.moment.toUTC());
    }
    // If the report's values end at 15:00 and the newest estimate is from 20:41, this adds the
    // last estimate before 18:00 as the value of 15:00. With no known report value, the epoch as
    // start admits all earlier intervals.
    addIntervalEstimates(run, estimates,
                         reportEnd.isValid() ? reportEnd : QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
                         interval);
    KIndexPoint estimate;
    estimate.moment = interval;
    estimate.y = newest.value;
    run.push_back(estimate);
    const AlertDecision measured = decideAlert(now, run, threshold, kept);
    // Returning here also drops measured.nextState, so the caller gets the kept state back.
    if (!measured.fire)
        return decision;
    decision.fire = true;
    decision.estimate = newest;
    decision.level = measured.level;
    decision.crossing = measured.crossing;
    decision.nextState = measured.nextState;
    return decision;
}

QString estimateText(double value, const FormatSettings& fs)
{
    // QString::number writes a point in every locale, so the replacement finds exactly one: 5.333
    // becomes "5.33", then "5,33" where the separator is a comma.
    QString text = QString::number(value, 'f', 2);
    text.replace(QLatin1Char('.'), fs.decimalSeparator);
    return text;
}

AlertMessage earlyAlertMessage(const EarlyAlertDecision& decision, const FormatSettings& fs)
{
    AlertMessage message;
    const QString level = stormLevelText(decision.level);
    const QString estimate =
        QStringLiteral("estimated Kp %1 at %2")
            .arg(estimateText(decision.estimate.value, fs), utcClockText(decision.estimate.time, fs));
    if (decision.level >= StormLevel::G1) {
        // The summary takes just the first word of the level's text; the body carries the text
        // whole.
        const QString scale = level.section(QLatin1Char(' '), 0, 0);
        message.summary = QStringLiteral("Geomagnetic storm %1 likely now (%2)").arg(scale, estimate);
    } else {
        message.summary = QStringLiteral("Geomagnetic activity: %1 likely now (%2)").arg(level, estimate);
    }
    message.body =
        QStringLiteral("NOAA's estimate for the three hours from %1 reaches %2 (Kp %3); the "
                       "report confirms it after the interval.")
            .arg(utcMomentText(decision.nextState.moment, fs), level, thirdsText(decision.estimate.value));
    message.critical = decision.level >= StormLevel::G4;
    message.estimated = true;
    message.level = decision.level;
    message.moment = decision.nextState.moment;
    message.crossing = decision.crossing;
    return message;
}

} // namespace kp
