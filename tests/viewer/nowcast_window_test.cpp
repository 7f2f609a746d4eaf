// The window with the now sources: the sample report's copy (its last known value 14.12.26 09:00,
// X 235), NOAA's estimate and the solar wind from a real python HTTPS server on loopback
// (certificates made at test time), the clock at 14.12.26 12:45 UTC. The now part is fetched from
// the start, on a worker, every five minutes; the summary says it, the chart draws the estimates
// after the measured values as "Estimated" (after Series5 when that is shown, found by what it is),
// the readout names it, and the estimate alerts early, once.
#include "testing/pyswpcserver.h"
#include "testing/testcertificates.h"
#include "tests/common/failurerecorder.h"
#include "tests/viewer/viewertestsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2026, 12, 14), QTime(12, 45), Qt::UTC);
constexpr double kFirstEstimateX = 236;
// The alert is sent without blocking: waited for this often, this long each.
constexpr int kAlertWaits = 100;
constexpr int kAlertWaitMs = 100; // 14.12.26 12:00, the interval after the last measured one

const QByteArray kNowcast = R"([{"time_tag":"2026-12-14T12:00:00","estimated_kp":3.00},)"
                            R"({"time_tag":"2026-12-14T12:20:00","estimated_kp":4.00},)"
                            R"({"time_tag":"2026-12-14T12:41:00","estimated_kp":5.33}])";
const QByteArray kField =
    R"([{"time_tag": "2026-12-14T12:43:00", "active": true, "bt": 14.2, "bz_gsm": -12.0}])";
const QByteArray kPlasma =
    R"([{"time_tag": "2026-12-14T12:43:00", "active": true, "proton_speed": 620.4, "proton_density": 8.1}])";
const QString kNowLine = QStringLiteral(
    "Now: Kp \u2248 5.33 (estimated, 12:41 UTC) \u00b7 solar wind 620 km/s, Bz \u221212 nT (12:43 UTC)");
const QString kEarlyAlert =
    QStringLiteral("Geomagnetic storm G1 likely now (estimated Kp 5.33 at 12:41 UTC)");

int indexOf(const kp::Chart& chart, const kp::Series* series)
{
    for (int i = 0; i < chart.seriesCount(); ++i) {
        if (chart.series(i) == series)
            return i;
    }
    return -1;
}

class NowcastWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(certificates_.ok()) << certificates_.log().toStdString();
        ASSERT_TRUE(dir_.isValid() && served_.isValid());
        for (const auto& [name, bytes] :
             {std::pair{"nowcast.json", kNowcast}, {"mag.json", kField}, {"wind.json", kPlasma}})
            ASSERT_TRUE(kptest::writeAll(served_.filePath(QLatin1String(name)), bytes));
        ASSERT_TRUE(
            server.start(certificates_.serverCertificate(), certificates_.serverKey(), served_.path()))
            << server.log().toStdString();
        ASSERT_TRUE(
            kptest::writeAll(reportCopy(), kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt")))));
        // Alerts go to no notification service.
        savedBus_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                "unix:path=" + dir_.filePath(QStringLiteral("no-bus")).toLocal8Bit());
    }

    void TearDown() override { qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus_); }

    QString reportCopy() const { return dir_.filePath(QStringLiteral("DGD.txt")); }
    QString keptFile(const char* name) const { return dir_.filePath(QLatin1String(name)); }

    ViewerSettings settings()
    {
        ViewerSettings s = kptest::viewerSettings(reportCopy());
        for (const auto& [source, path] : {std::pair{&s.nowSources.nowcast, "/nowcast.json"},
                                           {&s.nowSources.field, "/mag.json"},
                                           {&s.nowSources.plasma, "/wind.json"}}) {
            source->https.url = server.url(QLatin1String(path));
            source->https.extraCaCertificates = certificates_.ca();
        }
        s.clock = [this] { return now; };
        return s;
    }

    static bool waitForNowcast(TForm1& form, QSignalSpy& finished)
    {
        const bool ended = finished.count() > 0 || finished.wait(kptest::kLoadWaitMs);
        QApplication::processEvents();
        return ended && !form.isFetchingNowcast();
    }

    // Puts the pointer on the estimates' line at X, and says what the status bar names.
    static QString titleAt(TForm1& form, double x)
    {
        kp::LineSeries* estimated = form.estimatedSeries();
        const double y = estimated->y(0) + (x - estimated->x(0)) / (estimated->x(1) - estimated->x(0)) *
                                               (estimated->y(1) - estimated->y(0));
        kptest::movePointer(
            form.ch, QPoint(form.ch->bottomAxis().calcPosValue(x), form.ch->leftAxis().calcPosValue(y)));
        return form.sb->panelText(2);
    }

    kptest::PySwpcServer server;
    QDateTime now = kNow;
    QStringList failures;

private:
    kptest::FailureRecorder recorder_{failures};
    kptest::TestCertificates certificates_;
    QTemporaryDir dir_;
    QTemporaryDir served_;
    QByteArray savedBus_;
};

TEST_F(NowcastWindow, TheNowPartFromTheStart)
{
    auto form = std::make_unique<TForm1>(settings());
    QSignalSpy finished(form.get(), &TForm1::nowcastFinished);
    QSignalSpy alerts(form.get(), &TForm1::alertRaised);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(waitForNowcast(*form, finished)) << server.log().toStdString();
    EXPECT_EQ(server.requests().size(), 3) << server.log().toStdString();
    // Before any report: the idle text and the now line; no estimates drawn without a report.
    EXPECT_TRUE(form->summaryText().contains(kNowLine)) << form->summaryText().toStdString();
    EXPECT_EQ(form->estimatedSeries(), nullptr);
    // The early alert, once; no service took it, so the summary shows it.
    for (int i = 0; i < kAlertWaits && alerts.count() < 1; ++i)
        alerts.wait(kAlertWaitMs);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_FALSE(alerts[0][1].toBool());
    EXPECT_TRUE(form->summaryText().contains(QStringLiteral("Alert: ") + kEarlyAlert))
        << form->summaryText().toStdString();
    // The copies are beside the report's.
    EXPECT_EQ(kptest::readAll(keptFile("nowcast.json")), kNowcast);
    EXPECT_EQ(kptest::readAll(keptFile("solar-wind-plasma.json")), kPlasma);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();

    // Not again before five minutes; then once more, conditionally, and without a second alert.
    finished.clear();
    form->checkSchedule();
    EXPECT_FALSE(form->isFetchingNowcast());
    now = kNow.addSecs(5 * 60 + 1);
    form->checkSchedule();
    ASSERT_TRUE(waitForNowcast(*form, finished));
    ASSERT_EQ(server.requests().size(), 6);
    EXPECT_TRUE(server.requests().constLast().endsWith(QLatin1String("-> 304")));
    QTest::qWait(kAlertWaitMs * 2);
    EXPECT_EQ(alerts.count(), 1);
}

TEST_F(NowcastWindow, EstimatesAfterTheMeasuredValuesAndTheForecast)
{
    auto form = std::make_unique<TForm1>(settings());
    QSignalSpy finished(form.get(), &TForm1::nowcastFinished);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(waitForNowcast(*form, finished));
    ASSERT_TRUE(kptest::pressAndWait(*form));
    EXPECT_TRUE(form->summaryText().contains(kNowLine)) << form->summaryText().toStdString();

    // No forecast: at Series5's place, dotted, its points without labels, up to the now line.
    kp::LineSeries* estimated = form->estimatedSeries();
    ASSERT_NE(estimated, nullptr);
    EXPECT_EQ(form->Series5, nullptr);
    EXPECT_EQ(indexOf(*form->ch, estimated), 4);
    EXPECT_EQ(estimated->title(), QStringLiteral("Estimated"));
    EXPECT_EQ(estimated->penStyle(), Qt::DotLine);
    ASSERT_EQ(estimated->count(), 3);
    EXPECT_DOUBLE_EQ(estimated->x(0), kFirstEstimateX);
    EXPECT_DOUBLE_EQ(estimated->y(2), 5.33);
    EXPECT_NEAR(estimated->x(2), kFirstEstimateX + 41.0 / 180, 1e-9);
    for (int i = 0; i < estimated->count(); ++i)
        EXPECT_TRUE(estimated->label(i).isEmpty()) << i;
    EXPECT_EQ(titleAt(*form, kFirstEstimateX + 0.05), QStringLiteral("Title: Estimated"));

    // A forecast comes: Series5 after the four series, the estimates after it, still named.
    ASSERT_TRUE(kptest::writeAll(keptFile("forecast.txt"),
                                 kptest::readAll(kptest::fixturePath(QStringLiteral("forecast.txt")))));
    ASSERT_TRUE(kptest::pressAndWait(*form));
    ASSERT_NE(form->Series5, nullptr);
    EXPECT_EQ(indexOf(*form->ch, form->Series5), 4);
    ASSERT_NE(form->estimatedSeries(), nullptr);
    EXPECT_EQ(indexOf(*form->ch, form->estimatedSeries()), 5);
    EXPECT_EQ(titleAt(*form, kFirstEstimateX + 0.05), QStringLiteral("Title: Estimated"));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

} // namespace
