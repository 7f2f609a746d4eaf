// The model's transitions as tables, without a window: what a press, a tick, a download, a
// forecast, a history read and a range choice do to the model and which effects they ask for.
#include "app/transitions.h"
#include "app/viewertexts.h"
#include "tests/common/testsupport.h"

#include <QDate>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <type_traits>

namespace {

using kp::CheckKind;
using kp::Effect;
using kp::HistoryRange;

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

QDateTime utc(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::UTC);
}

// A report read whole: one value per three hours from 14.12.26 00:00 UTC, issued at 14.12.26 12:30.
kp::LoadedReport report(const std::vector<double>& values, const char* failure = "")
{
    kp::LoadedReport loaded;
    loaded.read = true;
    loaded.bytes = ":Issued: 1230 UT 14 Dec 2026\n";
    loaded.issued = utc(14, 12, 30);
    for (std::size_t i = 0; i < values.size(); ++i) {
        kp::KIndexPoint point;
        point.x = double(i);
        point.y = values[i];
        point.moment = utc(14, 0).addSecs(qint64(i) * 3 * 3600);
        point.label = QStringLiteral("p%1").arg(i);
        point.text = std::isnan(values[i]) ? QString() : QString::number(values[i], 'f', 2);
        loaded.content.points.push_back(point);
    }
    loaded.content.dayLines << QStringLiteral("2026 12 14 ...");
    loaded.failure = QString::fromLatin1(failure);
    return loaded;
}

kp::FetchOutcome fetched(const char* ftpReason, const char* httpsReason = nullptr)
{
    kp::FetchOutcome outcome;
    outcome.attempts.push_back({QStringLiteral("FTP"), QString::fromLatin1(ftpReason)});
    if (httpsReason)
        outcome.attempts.push_back({QStringLiteral("HTTPS"), QString::fromLatin1(httpsReason)});
    return outcome;
}

kp::ViewerModel model(HistoryRange range = HistoryRange::Report)
{
    kp::ViewerModel m = kp::initialModel(kp::WatchSettings{}, range, kptest::englishFormat(), utc(14, 13));
    m.history.painted = true;
    return m;
}

kp::ReportArrival arrival(const kp::LoadedReport& loaded,
                          std::optional<kp::FetchOutcome> outcome = fetched(""),
                          const QDateTime& now = utc(14, 13))
{
    return {std::move(outcome), {QStringLiteral("DGD.txt"), true, utc(14, 12, 40)}, loaded, now, 0, {}};
}

template <class E> int count(const std::vector<Effect>& effects)
{
    int n = 0;
    for (const Effect& effect : effects)
        n += std::holds_alternative<E>(effect) ? 1 : 0;
    return n;
}

template <class E> const E* first(const std::vector<Effect>& effects)
{
    for (const Effect& effect : effects) {
        if (const E* e = std::get_if<E>(&effect))
            return e;
    }
    return nullptr;
}

// A press and a report that came: shown, merged, the forecast read at once and fetched.
kp::Step pressAndArrive(kp::ViewerModel m, const kp::LoadedReport& loaded,
                        std::optional<kp::FetchOutcome> outcome = fetched(""))
{
    kp::Step pressed = kp::pressed(std::move(m));
    return kp::reportArrived(std::move(pressed.model), arrival(loaded, std::move(outcome)));
}

TEST(Transitions, OneCheckAtATime)
{
    kp::Step press = kp::pressed(model());
    ASSERT_EQ(count<kp::FetchReport>(press.effects), 1);
    EXPECT_EQ(press.model.watch.checking, CheckKind::Press);
    // A second press, and a tick with a check due, start nothing while it runs.
    EXPECT_TRUE(kp::pressed(press.model).effects.empty());
    press.model.watch.due = utc(14, 12);
    EXPECT_TRUE(kp::ticked(press.model, utc(14, 13)).effects.empty());
    // After it, the tick starts a scheduled check once it is due, and moves the now line.
    const kp::Step done = kp::reportArrived(press.model, arrival(report({1, 2, 3, 4})));
    EXPECT_EQ(done.model.watch.checking, CheckKind::None);
    ASSERT_TRUE(done.model.watch.due.isValid());
    const kp::Step early = kp::ticked(done.model, done.model.watch.due.addSecs(-60));
    EXPECT_TRUE(early.effects.empty());
    EXPECT_EQ(early.model.now, done.model.watch.due.addSecs(-60));
    const kp::Step due = kp::ticked(done.model, done.model.watch.due);
    ASSERT_EQ(count<kp::FetchReport>(due.effects), 1);
    EXPECT_TRUE(first<kp::FetchReport>(due.effects)->scheduled);
    EXPECT_EQ(due.model.watch.checking, CheckKind::Scheduled);
}

// What a press does with what the check brought, case by case.
TEST(Transitions, PressOutcomes)
{
    const struct
    {
        const char* name;
        kp::LoadedReport loaded;
        std::optional<kp::FetchOutcome> outcome;
        bool shown;             // the report becomes the one shown
        const char* failureBox; // a box says this; empty for none
        const char* noticeHas;  // the notice holds this; empty for no notice
        bool watching;          // checks are scheduled from now on
    } cases[] = {
        {"came whole", report({1, 2, 3, 4}), fetched(""), true, "", "", true},
        {"came over HTTPS", report({1, 2, 3, 4}), fetched("refused", ""), true, "", "Loaded over HTTPS",
         true},
        {"failed, the copy shown with its issue time", report({1, 2}), fetched("refused", "no route"), true,
         "", "The copy's report was issued 14.12.26 12:30 UTC.", false},
        {"read in part", report({1, 2}, "'32.12.2026' is not a valid date"), fetched(""), true,
         "'32.12.2026' is not a valid date", "", false},
        {"no copy to read", kp::LoadedReport{false, {}, {}, {}, QStringLiteral("File not found")},
         fetched("refused"), false, "File not found", "There is no earlier copy", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kp::ViewerModel start = model();
        start.copyTime = kp::CopyTime::Utc;
        kp::ReportArrival in = arrival(c.loaded, c.outcome);
        if (!c.loaded.read)
            in.copy.exists = false;
        const kp::Step step = kp::reportArrived(kp::pressed(start).model, in);
        EXPECT_EQ(step.model.report != nullptr, c.shown);
        const kp::ShowFailure* box = first<kp::ShowFailure>(step.effects);
        EXPECT_EQ(box ? box->message : QString(), QString::fromLatin1(c.failureBox));
        const kp::Notice notice = kp::noticeOf(step.model);
        EXPECT_TRUE(QString::fromLatin1(c.noticeHas).isEmpty()
                        ? notice.text.isEmpty()
                        : notice.text.contains(QLatin1String(c.noticeHas)))
            << notice.text.toStdString();
        EXPECT_EQ(step.model.watch.watching, c.watching);
        EXPECT_EQ(count<kp::MergeIntoHistory>(step.effects), c.shown ? 1 : 0);
    }
}

// A scheduled check that brings nothing whole keeps the report shown, with the reason and the next
// try in the notice; one that brings a report shows it.
TEST(Transitions, ScheduledCheckOutcomes)
{
    const kp::Step shown = pressAndArrive(model(), report({1, 2, 3, 4}));
    const auto scheduled = [&](const kp::LoadedReport& loaded, std::optional<kp::FetchOutcome> outcome) {
        kp::ViewerModel m = shown.model;
        m = kp::ticked(m, m.watch.due).model;
        EXPECT_EQ(m.watch.checking, CheckKind::Scheduled);
        return kp::reportArrived(m, arrival(loaded, std::move(outcome), shown.model.watch.due));
    };
    const kp::Step failed = scheduled(report({1}), fetched("refused", "no route"));
    EXPECT_EQ(failed.model.report, shown.model.report);
    EXPECT_TRUE(kp::noticeOf(failed.model).text.contains(QStringLiteral("Next try at")));
    EXPECT_EQ(failed.model.watch.failuresInRow, 1);
    EXPECT_EQ(first<kp::ShowFailure>(failed.effects), nullptr);

    const kp::Step cut = scheduled(report({1}, "'32.12.2026' is not a valid date"), fetched(""));
    EXPECT_EQ(cut.model.report, shown.model.report);
    EXPECT_TRUE(kp::noticeOf(cut.model).text.startsWith(QStringLiteral(
        "The new report could not be read: '32.12.2026' is not a valid date. The report shown is "
        "the last good one.\nNext try at")))
        << kp::noticeOf(cut.model).text.toStdString();
    EXPECT_TRUE(cut.effects.empty());

    const kp::Step brought = scheduled(report({1, 2, 3, 4, 5}), fetched(""));
    ASSERT_NE(brought.model.report, nullptr);
    EXPECT_EQ(brought.model.report->content.points.size(), 5u);
    EXPECT_EQ(brought.model.watch.failuresInRow, 0);
}

// One forecast fetch at a time; the forecast's last step gives its notice and its alert.
TEST(Transitions, ForecastAfterEachReport)
{
    const kp::Step initial = pressAndArrive(model(), report({1, 2, 3, 4}));
    EXPECT_EQ(count<kp::ReadForecastCopy>(initial.effects), 1);
    EXPECT_EQ(count<kp::FetchForecast>(initial.effects), 1);
    EXPECT_TRUE(initial.model.forecast.fetching);
    // A second report while the fetch runs: the kept copy is placed after it, no second fetch.
    const kp::Step second = pressAndArrive(initial.model, report({1, 2, 3, 4, 5}));
    EXPECT_EQ(count<kp::ReadForecastCopy>(second.effects), 1);
    EXPECT_EQ(count<kp::FetchForecast>(second.effects), 0);

    kp::LoadedForecast missing;
    missing.failure = QStringLiteral("File not found");
    const kp::Step ended = kp::forecastArrived(
        second.model, {fetched("the server answered 404 Not Found"), missing, true, utc(14, 13), {}});
    EXPECT_FALSE(ended.model.forecast.fetching);
    EXPECT_EQ(
        ended.model.forecast.notice,
        QStringLiteral("The forecast download failed: the server answered 404 Not Found.\nThere is no kept "
                       "forecast."));
    // Without a forecast address the copy is read once, as the last step.
    kp::ViewerModel off = model();
    off.sources.forecast = false;
    const kp::Step offline = pressAndArrive(off, report({1, 2, 3, 4}));
    ASSERT_EQ(count<kp::ReadForecastCopy>(offline.effects), 1);
    EXPECT_TRUE(first<kp::ReadForecastCopy>(offline.effects)->last);
    EXPECT_EQ(count<kp::FetchForecast>(offline.effects), 0);
}

// The measured values' alert: once per crossing with the kept state given, again at a higher
// level; the summary's alert line when no service took it, gone once the value falls below.
TEST(Transitions, AlertOncePerCrossing)
{
    const kp::LoadedReport storm = report({2, 3, 5.33, kGap}); // G1 at 06:00, ends 09:00 (13:00 is news)
    const kp::Step alerted = pressAndArrive(model(), storm);
    const kp::SendAlert* alert = first<kp::SendAlert>(alerted.effects);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->source, kp::AlertSource::Report);
    EXPECT_EQ(alert->message.summary, QStringLiteral("Geomagnetic storm G1 (Kp 5+)"));
    EXPECT_EQ(alert->reportState.moment, utc(14, 6));

    // The same crossing with its state kept: nothing; a higher level: again.
    kp::ReportArrival again = arrival(storm);
    again.keptAlert = alert->reportState;
    EXPECT_EQ(first<kp::SendAlert>(kp::reportArrived(kp::pressed(alerted.model).model, again).effects),
              nullptr);
    kp::ReportArrival higher = arrival(report({2, 3, 5.33, 6.00}));
    higher.keptAlert = alert->reportState;
    const kp::Step risen = kp::reportArrived(kp::pressed(alerted.model).model, higher);
    const kp::SendAlert* rise = first<kp::SendAlert>(risen.effects);
    ASSERT_NE(rise, nullptr);
    EXPECT_EQ(rise->reportState.level, kp::StormLevel::G2);

    // No service took it: the summary says it until the newest value falls below the threshold.
    const kp::Step unseen = kp::alertDelivered(alerted.model, kp::AlertSource::Report, alert->message, false);
    EXPECT_TRUE(
        kp::summaryOf(unseen.model)->plainText().contains(QStringLiteral("Alert: Geomagnetic storm G1")));
    const kp::Step quiet = pressAndArrive(unseen.model, report({2, 3, 5.33, 2}));
    EXPECT_TRUE(quiet.model.alertLine.isEmpty());
}

// A longer range is read after the merges, only once the window stands painted; the chart keeps
// what it draws until the read for the range chosen comes, and an answer to an older read is
// passed over.
TEST(Transitions, LongerRangeDrawnWhenRead)
{
    kp::ViewerModel unpainted =
        kp::initialModel(kp::WatchSettings{}, HistoryRange::All, kptest::englishFormat(), utc(14, 13));
    EXPECT_EQ(unpainted.drawn, HistoryRange::All);
    EXPECT_EQ(kp::historyLine(unpainted), QStringLiteral("Reading the history…"));
    const kp::Step painted = kp::firstPainted(unpainted);
    ASSERT_NE(first<kp::ReadHistory>(painted.effects), nullptr);
    EXPECT_TRUE(kp::firstPainted(painted.model).effects.empty());

    const kp::Step shown = pressAndArrive(model(), report({1, 2, 3, 4}));
    const kp::Step chosen = kp::rangeChosen(shown.model, HistoryRange::Year);
    const kp::ReadHistory* read = first<kp::ReadHistory>(chosen.effects);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->range, HistoryRange::Year);
    EXPECT_EQ(count<kp::SaveRange>(chosen.effects), 1);
    EXPECT_EQ(chosen.model.drawn, HistoryRange::Report) << "the chart went empty before the read";

    // Chosen again before the first read came: its answer is passed over.
    const kp::Step all = kp::rangeChosen(chosen.model, HistoryRange::All);
    const kp::ReadHistory* allRead = first<kp::ReadHistory>(all.effects);
    ASSERT_NE(allRead, nullptr);
    kp::HistoryTaskResult year;
    year.shown = kp::ShownHistory{HistoryRange::Year, {}, false, {}};
    const kp::Step stale = kp::historyRead(all.model, {year, read->serial});
    EXPECT_EQ(stale.model.drawn, HistoryRange::Report);
    EXPECT_TRUE(stale.model.history.reading);

    kp::HistoryTaskResult whole;
    whole.shown = kp::ShownHistory{HistoryRange::All, {}, true, {}};
    whole.failures << QStringLiteral("The report was not kept in the history: disk I/O error.");
    const kp::Step drawn = kp::historyRead(stale.model, {whole, allRead->serial});
    EXPECT_EQ(drawn.model.drawn, HistoryRange::All);
    EXPECT_FALSE(drawn.model.history.reading);
    ASSERT_NE(kp::drawnHistory(drawn.model), nullptr);
    EXPECT_EQ(kp::noticeOf(drawn.model).style, kp::NoticeStyle::Failure);

    // Back to 30 days at once; a press there asks no read.
    const kp::Step back = kp::rangeChosen(drawn.model, HistoryRange::Report);
    EXPECT_EQ(back.model.drawn, HistoryRange::Report);
    EXPECT_EQ(kp::drawnHistory(back.model), nullptr);
    EXPECT_EQ(first<kp::ReadHistory>(pressAndArrive(back.model, report({1})).effects), nullptr);
    // A press while "All" is drawn reads it again once, after the merge.
    const kp::Step pressedInAll = pressAndArrive(drawn.model, report({1, 2}));
    ASSERT_EQ(count<kp::ReadHistory>(pressedInAll.effects), 1);
    EXPECT_EQ(count<kp::MergeIntoHistory>(pressedInAll.effects), 1);
    EXPECT_EQ(pressedInAll.model.drawn, HistoryRange::All);
}

// The notice: the download's text, then each line the history added, once; a failure line makes it
// stand out; a press clears it.
TEST(Transitions, NoticeLines)
{
    kp::ViewerModel m = pressAndArrive(model(), report({1, 2}), fetched("refused", "")).model;
    ASSERT_EQ(kp::noticeOf(m).style, kp::NoticeStyle::Quiet);
    kp::HistoryTaskResult result;
    result.storeNotice = QStringLiteral("The history was damaged: it was moved aside to x.");
    m = kp::historyRead(m, {result, std::nullopt}).model;
    m = kp::historyRead(m, {result, std::nullopt}).model;
    const kp::Notice notice = kp::noticeOf(m);
    EXPECT_EQ(notice.style, kp::NoticeStyle::Failure);
    EXPECT_EQ(notice.text.count(result.storeNotice), 1);
    EXPECT_TRUE(notice.text.startsWith(QStringLiteral("Loaded over HTTPS")));
    EXPECT_TRUE(kp::noticeOf(kp::pressed(m).model).text.isEmpty());

    // The import's line replaces the last import's.
    kp::ImportOutcome cancelled;
    cancelled.cancelled = true;
    cancelled.failure = QStringLiteral("cancelled");
    m = kp::importEnded(kp::importStarted(m).model, cancelled, QString()).model;
    m = kp::importEnded(kp::importStarted(m).model, cancelled, QString()).model;
    EXPECT_EQ(kp::noticeOf(m).text.count(QStringLiteral("The import of the Kp record was cancelled")), 1);
}

// The settings dialog: refresh off forgets the next check; on again after a load schedules one.
TEST(Transitions, RefreshTurnedOffAndOn)
{
    const kp::ViewerModel watching = pressAndArrive(model(), report({1, 2, 3, 4})).model;
    ASSERT_TRUE(watching.watch.due.isValid());
    kp::WatchSettings off;
    off.refreshAutomatically = false;
    const kp::Step stopped = kp::settingsChosen(watching, off, utc(14, 14), 0);
    EXPECT_FALSE(stopped.model.watch.due.isValid());
    ASSERT_NE(first<kp::SaveWatchSettings>(stopped.effects), nullptr);
    EXPECT_EQ(first<kp::SaveWatchSettings>(stopped.effects)->settings, off);
    // The slot's spread was drawn when the load ended (0): it stays for that slot.
    const kp::Step on = kp::settingsChosen(stopped.model, kp::WatchSettings{}, utc(14, 14), 120);
    EXPECT_EQ(on.model.watch.due, utc(14, 15, 35));
    // A later slot takes the spread drawn for it.
    EXPECT_EQ(kp::settingsChosen(stopped.model, kp::WatchSettings{}, utc(14, 16), 120).model.watch.due,
              utc(14, 18, 37));
}

// The CSV rows of the range drawn: the report's with the forecast after them, or the history's.
TEST(Transitions, CsvRowsOfTheRangeDrawn)
{
    kp::ViewerModel m = pressAndArrive(model(), report({1, kGap})).model;
    const std::vector<kp::CsvRow> rows = kp::csvRows(m);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value, QStringLiteral("1.00"));
    EXPECT_EQ(rows[1].value, QString());
    EXPECT_EQ(rows[1].kind, QStringLiteral("report"));
}

} // namespace
