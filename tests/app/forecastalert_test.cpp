// The forecast's alert decision: once per issue, a new issue again, only intervals still to come,
// the threshold; and what the alert says.
#include "app/forecastalert.h"
#include "tests/common/testsupport.h"

#include <gtest/gtest.h>
#include <limits>

using kp::StormLevel;

namespace {

// Checks the forecast alert in two separate steps. The decision gets the time now, the forecast
// points, their issue time, the threshold and the state kept from the last alert, and returns
// whether to fire together with the state to keep next. The message is then tested on decisions
// filled in by hand, so its wording does not depend on the first step. Moments are in UTC and, but
// for the far-off year 9999, lie in December 2026.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
constexpr qint64 kIntervalSeconds = 3 * 3600;

QDateTime utc(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::UTC);
}

// Forecast points as shown after a report: every three hours from 14 December 00:00 UTC.
std::vector<kp::KIndexPoint> forecast(const std::vector<double>& ys)
{
    // The moments follow from the index alone, so a row of values is enough to describe a
    // forecast; an empty row gives no points.
    std::vector<kp::KIndexPoint> points(ys.size());
    for (std::size_t i = 0; i < ys.size(); ++i) {
        points[i].x = 236 + double(i);
        points[i].y = ys[i];
        // The index is made signed before it is multiplied, to match addSecs. Index 19 gives 57
        // hours, which is 16 December 09:00.
        points[i].moment = utc(14, 0).addSecs(kIntervalSeconds * qint64(i));
    }
    return points;
}

// The highest value, 5.67, stands twice, at 09:00 and 12:00 on 16 December, and the earlier one is
// expected to be named. At 13:00 the first of them has ended, so the alert names 12:00. At 18:00
// the 5 from 15:00 has just ended and only 4 and 3 remain, below G1: an interval that ends exactly
// now no longer counts.
const std::vector<double> kStormAhead = {
    2,    2, 3, 3,    3,    3, 3, 3, // 14 December: quiet
    3,    3, 5, 4.33, 4,    3, 3, 3, // 15 December: a G1 at 06:00
    4.67, 5, 5, 5.67, 5.67, 5, 4, 3, // 16 December: a G2 (5.67, "6-") at 09:00
};

TEST(ForecastAlertDecision, Table)
{
    const QDateTime issued = utc(13, 22, 5);
    const QDateTime now = utc(14, 12);
    // Before the forecast's first interval: every interval still to come.
    const QDateTime anHourAfterTheIssue = utc(13, 23, 5);
    const kp::ForecastAlertState none;
    const struct
    {
        const char* what;
        std::vector<double> ys;
        // Without an issue time there is nothing to remember the alert by, so the decision stays
        // silent however strong the storm.
        std::optional<QDateTime> issued;
        // Empty means that alerts are off; otherwise the level reached must be at least this one.
        kp::AlertThreshold threshold;
        // The issue last alerted. One six hours after `issued`, 14 December 04:05, is still before
        // noon and silences the older forecast; one a minute after noon lies ahead of now and is
        // ignored, so the alert fires.
        kp::ForecastAlertState kept;
        QDateTime now;
        bool fire;
        // Compared only when the case fires; the silent cases carry Quiet as a filler.
        StormLevel level;
        QDateTime moment; // of the highest value, when it fires
    } cases[] = {
        {"a storm ahead", kStormAhead, issued, StormLevel::G1, none, now, true, StormLevel::G2, utc(16, 9)},
        {"once per issue", kStormAhead, issued, StormLevel::G1, {issued}, now, false, StormLevel::Quiet, {}},
        {"a new issue alerts again",
         kStormAhead,
         issued,
         StormLevel::G1,
         {issued.addDays(-1)},
         now,
         true,
         StormLevel::G2,
         utc(16, 9)},
        {"an issue older than the one alerted",
         kStormAhead,
         issued,
         StormLevel::G1,
         {issued.addSecs(6 * 3600)},
         now,
         false,
         StormLevel::Quiet,
         {}},
        {"threshold off", kStormAhead, issued, std::nullopt, none, now, false, StormLevel::Quiet, {}},
        {"threshold G3, a G2 ahead",
         kStormAhead,
         issued,
         StormLevel::G3,
         none,
         now,
         false,
         StormLevel::Quiet,
         {}},
        {"threshold G2 is reached", kStormAhead, issued, StormLevel::G2, none, now, true, StormLevel::G2,
         utc(16, 9)},
        {"threshold active",
         {2, 3, 4, 3},
         issued,
         StormLevel::Active,
         none,
         anHourAfterTheIssue,
         true,
         StormLevel::Active,
         utc(14, 6)},
        {"quiet all through",
         {2, 3, 3.33, 3},
         issued,
         StormLevel::G1,
         none,
         anHourAfterTheIssue,
         false,
         StormLevel::Quiet,
         {}},
        // Only what is still to come counts: an old forecast, and one whose storm is over.
        {"an old forecast",
         kStormAhead,
         issued,
         StormLevel::G1,
         none,
         utc(17, 1),
         false,
         StormLevel::Quiet,
         {}},
        {"the storm's intervals ended",
         kStormAhead,
         issued,
         StormLevel::G1,
         none,
         utc(16, 18),
         false,
         StormLevel::Quiet,
         {}},
        {"the storm's interval is running", kStormAhead, issued, StormLevel::G1, none, utc(16, 13), true,
         StormLevel::G2, utc(16, 12)},
        {"gaps count for nothing",
         {kGap, kGap, 6, kGap},
         issued,
         StormLevel::G1,
         none,
         anHourAfterTheIssue,
         true,
         StormLevel::G2,
         utc(14, 6)},
        {"nothing shown", {}, issued, StormLevel::G1, none, now, false, StormLevel::Quiet, {}},
        {"no issue time", kStormAhead, std::nullopt, StormLevel::G1, none, now, false, StormLevel::Quiet, {}},
        // Nothing dated after now is trusted: a forecast issued after now, and kept state after now
        // (a damaged or edited settings file), which counts as none.
        {"issued an hour after now",
         kStormAhead,
         now.addSecs(3600),
         StormLevel::G1,
         none,
         now,
         false,
         StormLevel::Quiet,
         {}},
        {"issued in 9999",
         kStormAhead,
         QDateTime(QDate(9999, 12, 15), QTime(22, 5), Qt::UTC),
         StormLevel::G1,
         none,
         now,
         false,
         StormLevel::Quiet,
         {}},
        {"issued at now", kStormAhead, now, StormLevel::G1, none, now, true, StormLevel::G2, utc(16, 9)},
        {"kept after now",
         kStormAhead,
         issued,
         StormLevel::G1,
         {now.addSecs(60)},
         now,
         true,
         StormLevel::G2,
         utc(16, 9)},
        {"kept in 9999",
         kStormAhead,
         issued,
         StormLevel::G1,
         {QDateTime(QDate(9999, 12, 15), QTime(22, 5), Qt::UTC)},
         now,
         true,
         StormLevel::G2,
         utc(16, 9)},
    };
    for (const auto& c : cases) {
        const kp::ForecastAlertDecision d =
            kp::decideForecastAlert(c.now, forecast(c.ys), c.issued, c.threshold, c.kept);
        EXPECT_EQ(d.fire, c.fire) << c.what;
        // The dereference of the issue time below relies on this check: each firing case has one.
        if (c.fire) {
            EXPECT_EQ(d.level, c.level) << c.what;
            EXPECT_EQ(d.moment, c.moment) << c.what;
            EXPECT_EQ(d.issued, *c.issued) << c.what;
            // The state to keep is the issue just alerted. Handed back with the same forecast it
            // gives the "once per issue" case.
            EXPECT_EQ(d.nextState, kp::ForecastAlertState{*c.issued}) << c.what;
        } else {
            // Staying silent must not mark the issue as alerted or drop what was kept, or a later
            // alert could be lost or repeated.
            EXPECT_EQ(d.nextState, c.kept) << c.what;
        }
    }
}

TEST(ForecastAlertMessage, TitleBodyAndUrgency)
{
    const struct
    {
        // The text shows the value in thirds, and the level follows the whole number it belongs
        // to: 5.67 is 6- and so G2, 7.67 is 8- and so G4, 4 is 4o and only active.
        double value;
        const char* summary;
        const char* body;
        // Set for the severe storm, while G2 and active conditions stay at normal urgency.
        bool critical;
    } cases[] = {
        {5.67, "G2 storm forecast for 16.12.26",
         "Kp 6- (G2 moderate storm) forecast for the three hours from 16.12.26 09:00 UTC; forecast issued "
         "13.12.26 22:05 UTC.",
         false},
        {4, "Active conditions forecast for 16.12.26",
         "Kp 4o (active) forecast for the three hours from 16.12.26 09:00 UTC; forecast issued 13.12.26 "
         "22:05 UTC.",
         false},
        {7.67, "G4 storm forecast for 16.12.26",
         "Kp 8- (G4 severe storm) forecast for the three hours from 16.12.26 09:00 UTC; forecast issued "
         "13.12.26 22:05 UTC.",
         true},
    };
    for (const auto& c : cases) {
        kp::ForecastAlertDecision d;
        d.fire = true;
        d.value = c.value;
        // Derived from the value by the program's own scale, so value and level cannot disagree in
        // a case.
        d.level = kp::stormLevel(c.value);
        d.moment = utc(16, 9);
        d.issued = utc(13, 22, 5);
        const kp::AlertMessage message = kp::forecastAlertMessage(d, kptest::englishFormat());
        EXPECT_EQ(message.summary, QLatin1String(c.summary));
        EXPECT_EQ(message.body, QLatin1String(c.body));
        EXPECT_EQ(message.critical, c.critical) << c.summary;
        // Holds whatever the level, so the receiver can tell that the message comes from a
        // forecast.
        EXPECT_TRUE(message.forecast) << c.summary;
    }
}

} // namespace
