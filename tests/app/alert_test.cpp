// The alert decision: crossings, escalation, a fall and a rise, old values, a restart; and what
// the alert says.
#include "app/alert.h"
#include "tests/common/testsupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using kp::StormLevel;

namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
constexpr qint64 kHour = 3600;

QDateTime utc(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::UTC);
}

// Values every three hours, the last one's interval starting at `lastStart`.
std::vector<kp::KIndexPoint> values(const std::vector<double>& ys, const QDateTime& lastStart)
{
    std::vector<kp::KIndexPoint> points(ys.size());
    for (std::size_t i = 0; i < ys.size(); ++i) {
        points[i].x = double(i);
        points[i].y = ys[i];
        points[i].moment = lastStart.addSecs(-3 * kHour * qint64(ys.size() - 1 - i));
    }
    return points;
}

TEST(AlertDecision, Table)
{
    const QDateTime last = utc(14, 12); // the newest interval: 12-15 UTC
    const QDateTime now = utc(14, 16);  // one hour after it ended
    const kp::AlertState none;
    const struct
    {
        const char* what;
        std::vector<double> ys;
        kp::AlertThreshold threshold;
        kp::AlertState kept;
        QDateTime now;
        bool fire;
        StormLevel level;
    } cases[] = {
        {"a crossing", {3, 4, 5}, StormLevel::G1, none, now, true, StormLevel::G1},
        {"5- reaches G1", {3, 4, 4.67}, StormLevel::G1, none, now, true, StormLevel::G1}, // 5- is class 5
        {"just below", {3, 4, 4.33}, StormLevel::G1, none, now, false, StormLevel::Quiet},
        {"threshold off", {3, 4, 9}, std::nullopt, none, now, false, StormLevel::Quiet},
        {"threshold active", {2, 3, 4}, StormLevel::Active, none, now, true, StormLevel::Active},
        {"threshold G3, a G2", {2, 3, 6}, StormLevel::G3, none, now, false, StormLevel::Quiet},
        {"the newest known value counts",
         {3, 5, kGap, kGap},
         StormLevel::G1,
         none,
         utc(14, 10),
         true,
         StormLevel::G1},
        {"a quiet newest value", {6, 7, 3, kGap}, StormLevel::G1, none, now, false, StormLevel::Quiet},
        {"nothing known", {kGap, kGap}, StormLevel::G1, none, now, false, StormLevel::Quiet},
        {"no values", {}, StormLevel::G1, none, now, false, StormLevel::Quiet},
        // Once per crossing: alerted in this run already.
        {"the same storm",
         {3, 5, 5.33},
         StormLevel::G1,
         {last.addSecs(-3 * kHour), StormLevel::G1},
         now,
         false,
         StormLevel::Quiet},
        {"a restart: the same value",
         {3, 5},
         StormLevel::G1,
         {last, StormLevel::G1},
         now,
         false,
         StormLevel::Quiet},
        {"a gap does not end a run",
         {3, 5, kGap, 5},
         StormLevel::G1,
         {last.addSecs(-6 * kHour), StormLevel::G1},
         now,
         false,
         StormLevel::Quiet},
        // Escalation, and a fall within the run.
        {"escalation",
         {3, 5, 7},
         StormLevel::G1,
         {last.addSecs(-3 * kHour), StormLevel::G1},
         now,
         true,
         StormLevel::G3},
        {"escalation by one level",
         {3, 5, 6},
         StormLevel::G1,
         {last.addSecs(-3 * kHour), StormLevel::G1},
         now,
         true,
         StormLevel::G2},
        {"down within the run",
         {3, 7, 5},
         StormLevel::G1,
         {last.addSecs(-3 * kHour), StormLevel::G3},
         now,
         false,
         StormLevel::Quiet},
        {"up again within the run",
         {3, 7, 5, 7},
         StormLevel::G1,
         {last.addSecs(-6 * kHour), StormLevel::G3},
         now,
         false,
         StormLevel::Quiet},
        // A fall below the threshold and a rise: a new crossing.
        {"a fall and a rise",
         {5, 3, 5},
         StormLevel::G1,
         {last.addSecs(-6 * kHour), StormLevel::G1},
         now,
         true,
         StormLevel::G1},
        {"a fall and a rise to less",
         {7, 4, 5},
         StormLevel::G1,
         {last.addSecs(-6 * kHour), StormLevel::G3},
         now,
         true,
         StormLevel::G1},
        {"kept from long ago",
         {5, 5},
         StormLevel::G1,
         {utc(1, 0), StormLevel::G5},
         now,
         true,
         StormLevel::G1},
        // A newer alert kept by another program: nothing for an older value of its run.
        {"kept is newer",
         {3, 5},
         StormLevel::G1,
         {last.addSecs(3 * kHour), StormLevel::G1},
         now,
         false,
         StormLevel::Quiet},
        // A higher threshold than the one alerted before: its own run.
        {"threshold raised",
         {3, 5, 7},
         StormLevel::G3,
         {last.addSecs(-3 * kHour), StormLevel::G1},
         now,
         true,
         StormLevel::G3},
        {"threshold lowered",
         {3, 7, 7},
         StormLevel::G1,
         {last.addSecs(-3 * kHour), StormLevel::G3},
         now,
         false,
         StormLevel::Quiet},
        // Only news: the interval's end counts, six hours at most.
        {"ended six hours ago", {3, 5}, StormLevel::G1, none, utc(14, 21), true, StormLevel::G1},
        {"ended a minute more", {3, 5}, StormLevel::G1, none, utc(14, 21, 1), false, StormLevel::Quiet},
        {"a storm three weeks ago",
         {3, 5},
         StormLevel::G1,
         none,
         utc(14, 15).addDays(21),
         false,
         StormLevel::Quiet},
        {"still running", {3, 5}, StormLevel::G1, none, utc(14, 13), true, StormLevel::G1},
        {"G5 at 9o", {3, 9}, StormLevel::G1, none, now, true, StormLevel::G5},
        {"G4 at 9-", {3, 8.67}, StormLevel::G1, none, now, true, StormLevel::G4},
        // Kept state after now (a damaged or edited settings file) counts as none.
        {"kept after now", {3, 5}, StormLevel::G1, {utc(14, 17), StormLevel::G5}, now, true, StormLevel::G1},
        {"kept in 2099",
         {3, 5},
         StormLevel::G1,
         {QDateTime(QDate(2099, 12, 31), QTime(21, 0), Qt::UTC), StormLevel::G5},
         now,
         true,
         StormLevel::G1},
        {"kept at now", {3, 5}, StormLevel::G1, {now, StormLevel::G1}, now, false, StormLevel::Quiet},
    };
    for (const auto& c : cases) {
        const std::vector<kp::KIndexPoint> points = values(c.ys, last);
        const kp::AlertDecision d = kp::decideAlert(c.now, points, c.threshold, c.kept);
        EXPECT_EQ(d.fire, c.fire) << c.what;
        if (c.fire) {
            EXPECT_EQ(d.level, c.level) << c.what;
            EXPECT_EQ(d.moment, points.back().moment.isValid() && !std::isnan(c.ys.back())
                                    ? last
                                    : points[points.size() - 3].moment)
                << c.what;
            EXPECT_EQ(d.nextState, (kp::AlertState{d.moment, c.level})) << c.what;
        } else {
            EXPECT_EQ(d.nextState, c.kept) << c.what;
        }
    }
}

// Nothing whose interval starts after now alerts: a report line dated 2099 with 9.00 is passed
// over (the newest value before now decides), and so is the interval that starts a minute from
// now. The storm that came since the 2099 line was written alerts as it would without it.
TEST(AlertDecision, ValuesAfterNowNeverAlert)
{
    const QDateTime now = utc(14, 16);
    std::vector<kp::KIndexPoint> points = values({3, 3}, utc(14, 12));
    kp::KIndexPoint in2099;
    in2099.x = 2;
    in2099.y = 9;
    in2099.moment = QDateTime(QDate(2099, 12, 31), QTime(21, 0), Qt::UTC);
    points.push_back(in2099);
    const kp::AlertDecision quiet = kp::decideAlert(now, points, StormLevel::G1, {});
    EXPECT_FALSE(quiet.fire);
    EXPECT_EQ(quiet.nextState, kp::AlertState{});

    // A storm now, with the 2099 line still after it: it alerts once, as G1.
    points[1].y = 5;
    const kp::AlertDecision storm = kp::decideAlert(now, points, StormLevel::G1, {});
    EXPECT_TRUE(storm.fire);
    EXPECT_EQ(storm.level, StormLevel::G1);
    EXPECT_EQ(storm.moment, utc(14, 12));
    EXPECT_FALSE(kp::decideAlert(now, points, StormLevel::G1, storm.nextState).fire);

    // The interval that starts a minute after now.
    const std::vector<kp::KIndexPoint> ahead = values({3, 9}, now.addSecs(60));
    EXPECT_FALSE(kp::decideAlert(now, ahead, StormLevel::G1, {}).fire);
    EXPECT_TRUE(kp::decideAlert(now.addSecs(60), ahead, StormLevel::G1, {}).fire);
}

// A report's newest values arriving check by check, with the state kept between: one alert per
// crossing, one for the rise, none for the same storm again.
TEST(AlertDecision, ChecksInARow)
{
    const std::vector<double> day = {2, 3, 5, 5.33, 7, 6, 3, 5};
    kp::AlertState kept;
    std::vector<StormLevel> alerts;
    for (std::size_t n = 1; n <= day.size(); ++n) {
        const std::vector<double> known(day.begin(), day.begin() + qsizetype(n));
        const QDateTime last = utc(14, 0).addSecs(3 * kHour * qint64(n - 1));
        const kp::AlertDecision d =
            kp::decideAlert(last.addSecs(3 * kHour + 300), values(known, last), StormLevel::G1, kept);
        if (d.fire)
            alerts.push_back(d.level);
        kept = d.nextState;
    }
    EXPECT_EQ(alerts, (std::vector<StormLevel>{StormLevel::G1, StormLevel::G3, StormLevel::G1}));
}

TEST(AlertMessage, SummaryBodyAndUrgency)
{
    const struct
    {
        double value;
        StormLevel level;
        const char* summary;
        const char* body;
        bool critical;
    } cases[] = {
        {5.67, StormLevel::G2, "Geomagnetic storm G2 (Kp 6-)",
         "Kp 6- (G2 moderate storm) in the three hours from 14.12.26 12:00 UTC.", false},
        {4, StormLevel::Active, "Geomagnetic activity: active (Kp 4o)",
         "Kp 4o (active) in the three hours from 14.12.26 12:00 UTC.", false},
        {8.33, StormLevel::G4, "Geomagnetic storm G4 (Kp 8+)",
         "Kp 8+ (G4 severe storm) in the three hours from 14.12.26 12:00 UTC.", true},
        {9, StormLevel::G5, "Geomagnetic storm G5 (Kp 9o)",
         "Kp 9o (G5 extreme storm) in the three hours from 14.12.26 12:00 UTC.", true},
    };
    for (const auto& c : cases) {
        kp::AlertDecision d;
        d.fire = true;
        d.value = c.value;
        d.level = c.level;
        d.moment = utc(14, 12);
        const kp::AlertMessage m = kp::alertMessage(d, kptest::englishFormat());
        EXPECT_EQ(m.summary, QString::fromLatin1(c.summary));
        EXPECT_EQ(m.body, QString::fromLatin1(c.body));
        EXPECT_EQ(m.critical, c.critical) << c.summary;
    }
}

} // namespace

// A notification the user closed holds back alerts at its level and below for a day, a higher
// level not; a closing kept further ahead than a day (an edited file) holds back nothing. The
// crossing an alert belongs to is where its run began.
TEST(AlertDecision, ClosedNotificationsAndCrossings)
{
    const QDateTime now = utc(14, 16);
    const QDateTime closedAt = utc(14, 10);
    const kp::ClosedAlert closedG2{StormLevel::G2, closedAt.addSecs(kp::kClosedAlertSeconds)};
    const struct
    {
        const char* what;
        std::vector<double> ys;
        kp::ClosedAlert closed;
        QDateTime now;
        bool fire;
    } cases[] = {
        {"at the closed level", {3, 6}, closedG2, now, false},
        {"below it", {3, 5}, closedG2, now, false},
        {"above it", {3, 7}, closedG2, now, true},
        {"a day after the closing", {3, 6}, {StormLevel::G2, now}, now, true},
        {"a closing kept two days ahead",
         {3, 6},
         {StormLevel::G5, now.addSecs(2 * kp::kClosedAlertSeconds)},
         now,
         true},
        {"none closed", {3, 6}, {}, now, true},
    };
    for (const auto& c : cases) {
        const kp::AlertState kept{QDateTime(), StormLevel::Quiet, c.closed};
        const kp::AlertDecision d = kp::decideAlert(c.now, values(c.ys, utc(14, 12)), StormLevel::G1, kept);
        EXPECT_EQ(d.fire, c.fire) << c.what;
        // Held back or not, the closing stays kept.
        EXPECT_EQ(d.nextState.closed, c.closed) << c.what;
    }

    // A storm after a quiet value: the crossing began with its first value, and a rise within it
    // names the same crossing.
    const kp::AlertDecision first =
        kp::decideAlert(utc(14, 8), values({3, 5}, utc(14, 6)), StormLevel::G1, {});
    ASSERT_TRUE(first.fire);
    EXPECT_EQ(first.crossing, utc(14, 6));
    const std::vector<kp::KIndexPoint> run = values({3, 5, 5.33, 6}, utc(14, 12));
    const kp::AlertDecision rise = kp::decideAlert(now, run, StormLevel::G1, first.nextState);
    ASSERT_TRUE(rise.fire);
    EXPECT_EQ(rise.level, StormLevel::G2);
    EXPECT_EQ(rise.crossing, utc(14, 6));
    EXPECT_EQ(kp::alertMessage(rise, kptest::englishFormat()).crossing, utc(14, 6));
}
