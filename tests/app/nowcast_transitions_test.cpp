// The now part of the model as tables, without a window: when the now sources are fetched (never
// two at once, every five minutes with a spread, backing off while every source fails), what the
// summary's "Now:" line says (in the window's characters and in ASCII), the estimates drawn after
// the report, and the early alert under the report's kept state: one crossing alerts once,
// whichever source sees it first.
#include "app/earlyalert.h"
#include "app/statusjson.h"
#include "app/transitions.h"
#include "app/viewertexts.h"
#include "tests/common/testsupport.h"

#include <QDate>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using kp::AlertState;
using kp::StormLevel;

// A NaN stands for a three-hour interval the report has no value for yet. It compares false with
// any threshold, so a gap counts neither as a storm nor as a value below one.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

QDateTime utc(int day, int hour, int minute = 0)
{
    // The time is fixed to UTC, so the expected moments and texts do not depend on the time zone
    // of the machine that runs the tests.
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::UTC);
}

// A report read whole: one value per three hours from 14.12.26 00:00 UTC.
kp::LoadedReport report(const std::vector<double>& values)
{
    kp::LoadedReport loaded;
    loaded.read = true;
    // The issue time is the same whatever the values are, so a test that adds values does not move
    // it.
    loaded.issued = utc(14, 12, 30);
    for (std::size_t i = 0; i < values.size(); ++i) {
        kp::KIndexPoint point;
        point.x = double(i);
        point.y = values[i];
        // X and moment both come from the index: value 4 lies at X 4 and covers 12:00 to 15:00
        // UTC, value 5 starts at 15:00. The expected X positions and interval starts further down
        // rest on this.
        point.moment = utc(14, 0).addSecs(qint64(i) * 3 * 3600);
        point.label = QStringLiteral("p%1").arg(i);
        loaded.content.points.push_back(point);
    }
    return loaded;
}

// A reading of the estimated Kp alone.
std::shared_ptr<const kp::NowReading> estimates(const std::vector<kp::NowcastPoint>& points)
{
    // Only the estimate's source is filled in, and its `fetched` stays empty: the reading looks
    // like a kept copy that was read, so it does not count as a failed fetch.
    auto reading = std::make_shared<kp::NowReading>();
    reading->nowcast.copyFound = true;
    reading->nowcast.content.points = points;
    return reading;
}

// A model with the report shown and the now sources on.
kp::ViewerModel model(const std::vector<double>& values = {1, 2, 3, 4, 5, kGap, kGap, kGap},
                      const QDateTime& now = utc(14, 20, 45))
{
    kp::ViewerModel m =
        kp::initialModel(kp::WatchSettings{}, kp::HistoryRange::Report, kptest::englishFormat(), now);
    m.history.painted = true;
    // Without this a tick fetches nothing, as the end of the schedule test shows with the flag
    // turned off.
    m.sources.now = true;
    // The report is put in place directly instead of through `reportArrived`, so no alert has been
    // decided for it. A test that needs an earlier alert passes the kept state with the arrival.
    m.report = std::make_shared<const kp::LoadedReport>(report(values));
    return m;
}

// E cannot be deduced from the argument, so callers name the effect they count. Effects of other
// types in the list are passed over.
template <class E> int count(const std::vector<kp::Effect>& effects)
{
    int n = 0;
    for (const kp::Effect& effect : effects)
        n += std::holds_alternative<E>(effect) ? 1 : 0;
    return n;
}

// The pointer leads into the step's own effects, so the step must outlive it: callers keep the
// step in a named variable and never pass a temporary. Only the first alert is found; null means
// the step sends none.
const kp::SendAlert* alertIn(const kp::Step& step)
{
    for (const kp::Effect& effect : step.effects) {
        if (const auto* alert = std::get_if<kp::SendAlert>(&effect))
            return alert;
    }
    return nullptr;
}

// ---- The schedule ---------------------------------------------------------------------------

TEST(NowcastTransitions, FetchesOnTheirOwnScheduleOneAtATime)
{
    // A model that has not fetched yet has no due time to wait for, so its first tick starts a
    // fetch.
    kp::Step first = kp::ticked(model(), utc(14, 20, 0));
    ASSERT_EQ(count<kp::FetchNowcast>(first.effects), 1);
    EXPECT_TRUE(first.model.nowcast.fetching);
    // No second fetch while one runs, whatever the clock says.
    EXPECT_EQ(count<kp::FetchNowcast>(kp::ticked(first.model, utc(14, 21, 0)).effects), 0);
    const kp::Step arrived =
        kp::nowcastArrived(first.model, {estimates({{utc(14, 19, 59), 2.0}}), true, utc(14, 20, 1), 30, {}});
    EXPECT_FALSE(arrived.model.nowcast.fetching);
    // The wait runs from the arrival, not from the start of the fetch: 20:01:00 plus five minutes
    // plus the arrival's spread of 30 seconds is 20:06:30. The ticks at 20:06 and 20:07 lie on
    // either side of it.
    EXPECT_EQ(arrived.model.nowcast.due, utc(14, 20, 1).addSecs(5 * 60 + 30));
    EXPECT_EQ(count<kp::FetchNowcast>(kp::ticked(arrived.model, utc(14, 20, 6)).effects), 0);
    EXPECT_EQ(count<kp::FetchNowcast>(kp::ticked(arrived.model, utc(14, 20, 7)).effects), 1);
    // A clock set back far behind the schedule fetches at once.
    EXPECT_EQ(count<kp::FetchNowcast>(kp::ticked(arrived.model, utc(14, 18, 0)).effects), 1);
    // Without a now source nothing is fetched; neither is the report's schedule touched.
    kp::ViewerModel off = model();
    off.sources.now = false;
    // The whole list has to be empty, not just free of `FetchNowcast`, which also covers effects
    // belonging to the report.
    EXPECT_TRUE(kp::ticked(off, utc(14, 20, 0)).effects.empty());
}

TEST(NowcastTransitions, EveryFetchFailingBacksOff)
{
    // One fetch in which every source failed: a reading whose one source's fetch failed.
    auto failed = std::make_shared<kp::NowReading>();
    // Giving `fetched` a value says that a fetch took place. What tells failure from success is
    // the attempt's reason: text here, an empty string in `answered` below.
    failed->nowcast.fetched = kp::ConditionalOutcome{};
    failed->nowcast.fetched->outcome.attempts.push_back({QStringLiteral("HTTPS"), QStringLiteral("refused")});
    failed->nowcast.content.failure = QStringLiteral("refused");
    auto answered = std::make_shared<kp::NowReading>();
    answered->nowcast.fetched = kp::ConditionalOutcome{};
    answered->nowcast.fetched->outcome.attempts.push_back({QStringLiteral("HTTPS"), QString()});
    kp::ViewerModel m = model();
    // The wait doubles from five minutes and stops at an hour: 5, 10, 20, 40, then 60 instead of
    // 80. The second 60 shows that it stays there.
    const int minutes[] = {5, 10, 20, 40, 60, 60};
    for (const int wait : minutes) {
        // The model is carried from round to round because it holds the count of failures. The
        // arrival time stays at 20:00 and the spread at 0, so the due time shows the wait alone.
        m = kp::nowcastArrived(m, {failed, true, utc(14, 20), 0, {}}).model;
        EXPECT_EQ(m.nowcast.due, utc(14, 20).addSecs(wait * 60)) << m.nowcast.failuresInRow;
    }
    // One answer clears the whole row of failures: after six of them the next wait is five minutes
    // again, not a step down from 60.
    m = kp::nowcastArrived(m, {answered, true, utc(14, 20), 0, {}}).model;
    EXPECT_EQ(m.nowcast.failuresInRow, 0);
    EXPECT_EQ(m.nowcast.due, utc(14, 20, 5));
}

// ---- What the summary says ------------------------------------------------------------------

std::shared_ptr<const kp::NowReading> reading(std::optional<kp::NowcastPoint> estimate, kp::TimedValue speed,
                                              kp::TimedValue bz, const char* nowcastFailure = "",
                                              const char* windFailure = "", const char* plasmaFailure = "")
{
    auto r = std::make_shared<kp::NowReading>();
    // All three sources are marked as having a copy, so a missing value is something the line must
    // explain, not a source that is left out.
    r->nowcast.copyFound = true;
    if (estimate)
        r->nowcast.content.points.push_back(*estimate);
    r->nowcast.content.failure = QString::fromUtf8(nowcastFailure);
    r->field.copyFound = true;
    r->field.content.bz = bz;
    // `windFailure` belongs to the magnetic field's source and so explains a missing Bz; the
    // speed's reason is `plasmaFailure`. An empty text means no failure.
    r->field.content.failure = QString::fromUtf8(windFailure);
    r->plasma.copyFound = true;
    r->plasma.content.speed = speed;
    r->plasma.content.failure = QString::fromUtf8(plasmaFailure);
    return r;
}

// The reading with one more estimate, dated after the others.
std::shared_ptr<const kp::NowReading> withLater(const std::shared_ptr<const kp::NowReading>& earlier,
                                                const kp::NowcastPoint& later)
{
    // The shared reading is const, so a copy is extended and the earlier one stays as it was.
    // Appending keeps the points in order of time as long as `later` is the latest.
    auto r = std::make_shared<kp::NowReading>(*earlier);
    r->nowcast.content.points.push_back(later);
    return r;
}

TEST(NowcastTransitions, TheNowLine)
{
    const kp::NowcastPoint storm{utc(14, 20, 41), 5.33};
    const kp::TimedValue fast{620, utc(14, 20, 43)};
    const kp::TimedValue south{-12, utc(14, 20, 43)};
    const struct
    {
        const char* what;
        // Speed and Bz taken at the same minute share one time in the line; with different times
        // each is followed by its own.
        std::shared_ptr<const kp::NowReading> reading;
        // At 20:45 the values are four and two minutes old and no age is given. At 21:10 they are
        // 29 and 27 minutes old: the line says so, and the short text drops the estimate.
        QDateTime now;
        // Numbers are rounded for reading: a speed of 615.4 becomes 615 and a Bz of -0.27 becomes
        // 0.3 with a true minus sign, while a whole -12 gets no decimal.
        const char* window;
        const char* ascii;
        // "Kp 4o" is the report's last known value, and "~5.3" is the estimate to one decimal. The
        // second part is absent when the estimate is old, missing or dated after now.
        const char* jsonText; // the status bar's short text
    } cases[] = {
        {"fresh values", reading(storm, fast, south), utc(14, 20, 45),
         "Now: Kp \u2248 5.33 (estimated, 20:41 UTC) \u00b7 solar wind 620 km/s, Bz \u221212 nT (20:43 UTC)",
         "Now: Kp ~5.33 (estimated, 20:41 UTC), solar wind 620 km/s, Bz -12 nT (20:43 UTC)", "Kp 4o ~5.3"},
        {"old values say how old", reading(storm, fast, {-0.27, utc(14, 20, 43)}), utc(14, 21, 10),
         "Now: Kp \u2248 5.33 (estimated, 20:41 UTC, 29 min old) \u00b7 solar wind 620 km/s, Bz \u22120.3 nT "
         "(20:43 UTC, 27 min old)",
         "Now: Kp ~5.33 (estimated, 20:41 UTC, 29 min old), solar wind 620 km/s, Bz -0.3 nT (20:43 UTC, 27 "
         "min old)",
         "Kp 4o"},
        {"values of different times each say theirs",
         reading(storm, {615.4, utc(14, 20, 40)}, {3, utc(14, 20, 43)}), utc(14, 20, 45),
         "Now: Kp \u2248 5.33 (estimated, 20:41 UTC) \u00b7 solar wind 615 km/s (20:40 UTC), Bz 3 nT (20:43 "
         "UTC)",
         "Now: Kp ~5.33 (estimated, 20:41 UTC), solar wind 615 km/s (20:40 UTC), Bz 3 nT (20:43 UTC)",
         "Kp 4o ~5.3"},
        {"an estimate dated after now is passed over",
         withLater(reading(storm, fast, south), {utc(14, 21, 30), 8.0}), utc(14, 20, 45),
         "Now: Kp \u2248 5.33 (estimated, 20:41 UTC) \u00b7 solar wind 620 km/s, Bz \u221212 nT (20:43 UTC)",
         "Now: Kp ~5.33 (estimated, 20:41 UTC), solar wind 620 km/s, Bz -12 nT (20:43 UTC)", "Kp 4o ~5.3"},
        {"only estimates after now", reading(kp::NowcastPoint{utc(14, 21, 30), 8.0}, fast, south),
         utc(14, 20, 45),
         "Now: estimated Kp unavailable (every estimate is dated after now) \u00b7 solar wind 620 km/s, Bz "
         "\u221212 nT (20:43 UTC)",
         "Now: estimated Kp unavailable (every estimate is dated after now), solar wind 620 km/s, Bz -12 nT "
         "(20:43 UTC)",
         "Kp 4o"},
        {"unavailable, and why",
         reading(std::nullopt, {}, {}, "the server answered 404 Not Found",
                 "no row of the solar wind file is from the active spacecraft"),
         utc(14, 20, 45),
         "Now: estimated Kp unavailable (the server answered 404 Not Found) \u00b7 solar wind speed unknown, "
         "Bz "
         "unavailable (no row of the solar wind file is from the active spacecraft)",
         "Now: estimated Kp unavailable (the server answered 404 Not Found), solar wind speed unknown, Bz "
         "unavailable (no row of the solar wind file is from the active spacecraft)",
         "Kp 4o"},
        {"every source unavailable for one reason says it once",
         reading(std::nullopt, {}, {}, "Host services.swpc.noaa.gov not found",
                 "Host services.swpc.noaa.gov not found", "Host services.swpc.noaa.gov not found"),
         utc(14, 20, 45), "Now: unavailable (Host services.swpc.noaa.gov not found)",
         "Now: unavailable (Host services.swpc.noaa.gov not found)", "Kp 4o"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last known value is 4 here, not the default 5, so the report's part of the short
        // text cannot be mistaken for the estimate's.
        kp::ViewerModel m = model({1, 2, 3, 4, 4, kGap, kGap, kGap}, c.now);
        m = kp::nowcastArrived(m, {c.reading, false, c.now, 0, {}}).model;
        const kp::Summary window = kp::summaryOf(m).value();
        EXPECT_EQ(window.now, QString::fromUtf8(c.window));
        EXPECT_TRUE(window.plainText().contains(QString::fromUtf8(c.window)));
        m.nowCharacters = kp::NowCharacters::Ascii;
        const kp::Summary ascii = kp::summaryOf(m).value();
        EXPECT_EQ(ascii.now, QLatin1String(c.ascii));
        const QJsonObject json = kp::statusJson(ascii, kp::reportPoints(m));
        EXPECT_EQ(json.value(QStringLiteral("text")).toString(), QLatin1String(c.jsonText));
        // The now line is the tooltip's last part; the check leaves open what stands before it.
        EXPECT_TRUE(json.value(QStringLiteral("tooltip")).toString().endsWith(QLatin1String(c.ascii)));
    }
    // The estimate's colour is its level's; none is shown without a reading.
    kp::ViewerModel m =
        kp::nowcastArrived(model(), {reading(storm, fast, south), false, utc(14, 20, 45), 0, {}}).model;
    EXPECT_EQ(kp::summaryOf(m)->nowEstimate, QStringLiteral("Kp \u2248 5.33"));
    EXPECT_EQ(kp::summaryOf(m)->nowColor, kp::stormLevelColor(StormLevel::G1));
    // A model that has had no reading gives an empty line, not "unavailable", which is kept for
    // sources that were looked at.
    EXPECT_TRUE(kp::summaryOf(model())->now.isEmpty());
}

TEST(NowcastTransitions, EstimatesDrawnAfterTheReportUpToNow)
{
    // The report's last known value covers 12-15 UTC: estimates from 15:00 on, up to now, at their X.
    const std::vector<kp::KIndexPoint> points = report({1, 2, 3, 4, 5, kGap, kGap, kGap}).content.points;
    // One estimate on each side of both limits: 14:59 is still covered by the report's 12-15 UTC
    // value, 15:00 is the first to be drawn, 16:30 lies before the now of 16:45 and 17:00 after
    // it.
    const std::vector<kp::NowcastPoint> read = {
        {utc(14, 14, 59), 4.0}, {utc(14, 15, 0), 0.33}, {utc(14, 16, 30), 2.0}, {utc(14, 17, 0), 2.33}};
    const std::vector<kp::KIndexPoint> drawn = kp::estimatePoints(points, read, utc(14, 16, 45));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_DOUBLE_EQ(drawn[0].x, 5.0);
    EXPECT_DOUBLE_EQ(drawn[0].y, 0.33);
    // X counts three-hour intervals from the report's start: 16:30 is 16.5 hours after 00:00, and
    // 16.5 / 3 = 5.5.
    EXPECT_DOUBLE_EQ(drawn[1].x, 5.5);
    // The report's points carry labels such as "p4"; estimates carry none.
    EXPECT_TRUE(drawn[0].label.isEmpty() && drawn[1].label.isEmpty());
    // Without report points there is no start to measure X from, so nothing is drawn.
    EXPECT_TRUE(kp::estimatePoints({}, read, utc(14, 16, 45)).empty());
}

// ---- The early alert ------------------------------------------------------------------------

// Estimates that arrive one after another, each deciding under the state the last alert kept.
struct Arrival
{
    // The estimate's own time; the test lets it arrive 30 seconds later, well within the age an
    // early alert allows.
    QDateTime time;
    double estimate;
    bool alerts;
};

TEST(NowcastTransitions, OneCrossingAlertsOnce)
{
    const struct
    {
        const char* what;
        std::vector<double> report; // from 14.12.26 00:00, three-hourly
        // An empty state means nothing was alerted before. A kept state silences its level until a
        // known value below the threshold ends the run: the 3 for 12-15 UTC ends one kept from
        // 09:00, while a mere gap at 15-18 UTC does not end one kept from 12:00.
        AlertState kept;            // before the first arrival
        std::vector<Arrival> arrivals;
        // The moment is the start of the estimate's three-hour interval, not the estimate's time:
        // 19:10 gives 18:00 and 17:50 gives 15:00. When no arrival alerts, the state must come out
        // as it went in.
        AlertState last; // kept after them
    } cases[] = {
        {"the estimate reaches G1: one alert for its interval",
         {1, 2, 3, 4, 3, kGap, kGap, kGap},
         {},
         {{utc(14, 20, 41), 5.33, true}, {utc(14, 20, 46), 5.33, false}},
         {utc(14, 18), StormLevel::G1}},
        {"falls back within its interval and rises again: no second alert",
         {1, 2, 3, 4, 3, kGap, kGap, kGap},
         {},
         {{utc(14, 19, 10), 5.0, true}, {utc(14, 19, 20), 4.33, false}, {utc(14, 19, 30), 5.0, false}},
         {utc(14, 18), StormLevel::G1}},
        {"a higher level alerts again",
         {1, 2, 3, 4, 3, kGap, kGap, kGap},
         {},
         {{utc(14, 19, 10), 5.0, true}, {utc(14, 20, 10), 6.33, true}, {utc(14, 20, 20), 5.67, false}},
         {utc(14, 18), StormLevel::G2}},
        {"the report alerted this storm's run already",
         {1, 2, 3, 4, 5.33, kGap, kGap, kGap},
         {utc(14, 12), StormLevel::G1},
         {{utc(14, 18, 41), 5.0, false}},
         {utc(14, 12), StormLevel::G1}},
        {"a new run after values below: alerts",
         {1, 2, 3, 4, 3, kGap, kGap, kGap},
         {utc(14, 9), StormLevel::G1},
         {{utc(14, 18, 41), 5.0, true}},
         {utc(14, 18), StormLevel::G1}},
        {"the run goes on over the interval's boundary: the last estimate of 15-18 UTC counts",
         {1, 2, 3, 4, 3, kGap, kGap, kGap},
         {},
         {{utc(14, 17, 50), 5.33, true}, {utc(14, 18, 0), 0.33, false}, {utc(14, 18, 50), 5.0, false}},
         {utc(14, 15), StormLevel::G1}},
        {"below the threshold",
         {1, 2, 3, 4, 3, kGap, kGap, kGap},
         {},
         {{utc(14, 18, 41), 4.67 - 1, false}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kp::ViewerModel m = model(c.report);
        AlertState kept = c.kept;
        // Each reading holds all estimates so far, since earlier ones matter. In the boundary case
        // 15-18 UTC is judged by its last estimate, 5.33, and the next interval by its newest, 5.0
        // at 18:50. The 0.33 at 18:00 is superseded, so the run is unbroken.
        std::vector<kp::NowcastPoint> read;
        for (const Arrival& a : c.arrivals) {
            read.push_back({a.time, a.estimate});
            const kp::Step step = kp::nowcastArrived(m, {estimates(read), true, a.time.addSecs(30), 0, kept});
            const kp::SendAlert* alert = alertIn(step);
            EXPECT_EQ(alert != nullptr, a.alerts) << a.time.toString(Qt::ISODate).toStdString();
            if (alert) {
                EXPECT_EQ(alert->source, kp::AlertSource::Estimate);
                EXPECT_TRUE(alert->message.estimated);
                // The state moves on only with an alert, so a silent arrival leaves the next one
                // to be judged against the same alert as before.
                kept = alert->reportState;
            }
            m = step.model;
        }
        EXPECT_EQ(kept, c.last);
    }
}

TEST(NowcastTransitions, TheEarlyAlertSaysWhatWasEstimatedWhen)
{
    const kp::Step step =
        kp::nowcastArrived(model(), {estimates({{utc(14, 20, 41), 5.33}}), true, utc(14, 20, 45), 0, {}});
    const kp::SendAlert* alert = alertIn(step);
    ASSERT_NE(alert, nullptr);
    // The summary gives the estimate's own time, 20:41, while the body names the interval it falls
    // in by its start, 18:00.
    EXPECT_EQ(alert->message.summary,
              QStringLiteral("Geomagnetic storm G1 likely now (estimated Kp 5.33 at 20:41 UTC)"));
    EXPECT_EQ(alert->message.body,
              QStringLiteral("NOAA's estimate for the three hours from 14.12.26 18:00 UTC reaches "
                             "G1 minor storm (Kp 5+); the report confirms it after the interval."));
    EXPECT_FALSE(alert->message.critical);
    // No service took it: the summary shows it until the estimate falls below the threshold.
    kp::Step shown = kp::alertDelivered(step.model, kp::AlertSource::Estimate, alert->message, false);
    // The last argument of `alertDelivered` was false, so the message is kept for the window, with
    // "Alert: " put before it.
    EXPECT_EQ(kp::summaryOf(shown.model)->nowAlert,
              QStringLiteral("Alert: Geomagnetic storm G1 likely now (estimated Kp 5.33 at 20:41 UTC)"));
    // The report's alert has a place of its own in the summary; the alert's source decides which
    // of the two is filled.
    EXPECT_TRUE(kp::summaryOf(shown.model)->alert.isEmpty());
    // The 5.33 is still in the reading, but the newer 4.0 of 20:42 decides, and it lies below the
    // threshold.
    shown = kp::nowcastArrived(shown.model, {estimates({{utc(14, 20, 41), 5.33}, {utc(14, 20, 42), 4.0}}),
                                             true, utc(14, 20, 45), 0, alert->reportState});
    EXPECT_TRUE(kp::summaryOf(shown.model)->nowAlert.isEmpty());
}

TEST(NowcastTransitions, NoEarlyAlert)
{
    // Each case departs in one respect from an arrival that does alert: 5.33 estimated at 20:41,
    // read at 20:45, with early alerts on and a threshold of G1. The first is 16 minutes old, just
    // past the limit.
    const struct
    {
        const char* what;
        QDateTime estimated;
        QDateTime now;
        bool early;
        // An empty threshold means that alerts are off altogether. With G2 as the threshold, 5.33
        // is only G1 and stays silent.
        kp::AlertThreshold threshold;
    } cases[] = {
        {"the estimate is older than 15 minutes", utc(14, 20, 29), utc(14, 20, 45), true, StormLevel::G1},
        {"the estimate lies after now", utc(14, 20, 50), utc(14, 20, 45), true, StormLevel::G1},
        {"alerts/early is off", utc(14, 20, 41), utc(14, 20, 45), false, StormLevel::G1},
        {"alerts are off", utc(14, 20, 41), utc(14, 20, 45), true, std::nullopt},
        {"below a higher threshold", utc(14, 20, 41), utc(14, 20, 45), true, StormLevel::G2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kp::ViewerModel m = model();
        m.settings.earlyAlert = c.early;
        m.settings.threshold = c.threshold;
        const kp::Step step = kp::nowcastArrived(m, {estimates({{c.estimated, 5.33}}), true, c.now, 0, {}});
        EXPECT_EQ(alertIn(step), nullptr);
    }
}

// A row dated far after now (a damaged or hostile file) is not trusted and does not hide the newest
// estimate before it.
TEST(NowcastTransitions, AnEstimateAfterNowIsPassedOver)
{
    const kp::Step step = kp::nowcastArrived(
        model(),
        {estimates({{utc(14, 20, 41), 5.33}, {QDateTime(QDate(2099, 12, 31), QTime(21, 0), Qt::UTC), 9.0}}),
         true,
         utc(14, 20, 45),
         0,
         {}});
    const kp::SendAlert* alert = alertIn(step);
    ASSERT_NE(alert, nullptr);
    // If the row of 2099 were taken as the newest, the text would name Kp 9; if it merely blocked
    // the choice, there would be no alert.
    EXPECT_EQ(alert->message.summary,
              QStringLiteral("Geomagnetic storm G1 likely now (estimated Kp 5.33 at 20:41 UTC)"));
    // 20:41 belongs to 18-21 UTC. The report's 5 for 12-15 UTC does not move the start back, as
    // 15-18 UTC between them is a gap.
    EXPECT_EQ(alert->reportState.moment, utc(14, 18));
}

// The report's value for the interval the estimate alerted comes later and says nothing; a higher
// level does.
TEST(NowcastTransitions, TheReportAfterTheEstimateSaysNothingMore)
{
    // The report's 3 for 12-15 UTC is below the threshold, so the estimate of 17:50 begins a run
    // of its own at 15:00.
    const kp::Step early =
        kp::nowcastArrived(model({1, 2, 3, 4, 3, kGap, kGap, kGap}),
                           {estimates({{utc(14, 17, 50), 5.33}}), true, utc(14, 17, 55), 0, {}});
    ASSERT_NE(alertIn(early), nullptr);
    const AlertState kept = alertIn(early)->reportState;
    EXPECT_EQ(kept, (AlertState{utc(14, 15), StormLevel::G1}));
    const struct
    {
        // 5.33 and 5.0 are both G1, the level already alerted for this interval, and stay silent;
        // 6.0 is G2 and alerts.
        double measured; // the report's value for 15-18 UTC
        bool alerts;
    } cases[] = {{5.33, false}, {5.0, false}, {6.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.measured);
        // Each case starts again from the model after the early alert, so one case's report has no
        // influence on the next.
        kp::Step press = kp::pressed(early.model);
        // The state kept by the estimate's alert travels with the report's arrival. With an empty
        // state instead, the report's own G1 value would look like a new crossing and alert a
        // second time.
        kp::ReportArrival arrival{kp::FetchOutcome{{{QStringLiteral("FTP"), QString()}}},
                                  {QStringLiteral("DGD.txt"), true, utc(14, 18, 30)},
                                  report({1, 2, 3, 4, 3, c.measured, kGap, kGap}),
                                  utc(14, 18, 40),
                                  0,
                                  kept};
        const kp::Step step = kp::reportArrived(press.model, arrival);
        const kp::SendAlert* alert = alertIn(step);
        EXPECT_EQ(alert != nullptr, c.alerts);
        if (alert) {
            // The alert counts as the report's even though an estimate was first to see the storm,
            // because the report's value is what raised the level.
            EXPECT_EQ(alert->source, kp::AlertSource::Report);
        }
    }
}

} // namespace
