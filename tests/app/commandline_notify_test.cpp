// `kpviewer --summary --notify` as cron would run it: the command line built with a fixed clock
// (tests/app/commandlinerunner.cpp) as a separate process, its settings folder given by
// XDG_CONFIG_HOME, its session bus by DBUS_SESSION_BUS_ADDRESS: a private bus with python3-dbusmock's
// notification service, which records the Notify calls. Twice gives one alert; an old storm none;
// the threshold is the settings file's; without a service the alert goes to standard error; the
// forecast's alert comes once per issue, apart from the measured values' one.
#include "testing/notificationbus.h"
#include "testing/testfiles.h"
#include "tests/app/commandlineprocess.h"
#include "tests/common/notifycalls.h"
#include "tests/common/reportlines.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using kptest::endedWith;

constexpr int kShown = 0;

// Issued at 18:30 on 14 December 2026; the newest value, 6.33 (G2), covers 12-15 UTC.
const QByteArray kStorm = kptest::reportOf(
    {":Product: Daily Geomagnetic Data          DGD.txt", ":Issued: 1830 UT 14 Dec 2026", "#",
     kptest::kMarkerLine, kptest::dataLine("2026 12 13", "1.00 2.00 1.33 2.00 1.00 2.00 1.67 2.00"),
     kptest::dataLine("2026 12 14", "2.00 3.00 2.33 3.00 6.33 -1.00 -1.00 -1.00")});

class NotifyCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid() && config_.isValid());
        ASSERT_TRUE(kptest::writeAll(folder_.filePath(QStringLiteral("DGD.txt")), kStorm));
        ASSERT_TRUE(bus.start()) << bus.log().toStdString();
    }

    // `kpviewer --summary --notify --offline` at `now`, on `busAddress` (the test's bus when empty).
    kptest::ProcessRun notify(const char* now, const QString& busAddress = QString())
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("KPTEST_NOW"), QString::fromLatin1(now));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           busAddress.isEmpty() ? bus.address() : busAddress);
        return kptest::runProgram(
            kptest::kCommandLineRunner,
            {QStringLiteral("--summary"), QStringLiteral("--notify"), QStringLiteral("--offline")},
            folder_.path(), environment);
    }

    QString settingsPath() const { return config_.filePath(QStringLiteral("kpviewer/kpviewer.conf")); }
    // The sample forecast (issued 13.12.26 22:05 UTC, up to 5.67 on 16 December) kept beside the copy.
    bool keepForecast()
    {
        return kptest::writeAll(folder_.filePath(QStringLiteral("forecast.txt")),
                                kptest::readAll(kptest::fixturePath(QStringLiteral("forecast.txt"))));
    }

    kptest::NotificationBus bus;

private:
    QTemporaryDir folder_;
    QTemporaryDir config_;
};

TEST_F(NotifyCommand, TwiceGivesOneAlert)
{
    for (const char* now : {"2026-12-14T18:40:00Z", "2026-12-14T19:40:00Z"}) {
        const kptest::ProcessRun run = notify(now);
        ASSERT_TRUE(endedWith(run, kShown)) << now;
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("Issued 14.12.26 18:30 UTC.")))
            << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    const QList<kptest::NotifyCall> calls = bus.notifyCalls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(kptest::isAlert(
        calls[0], QStringLiteral("Geomagnetic storm G2 (Kp 6+)"),
        QStringLiteral("Kp 6+ (G2 moderate storm) in the three hours from 14.12.26 12:00 UTC."), 1));
    // The state the window reads too.
    const QByteArray settings = kptest::readAll(settingsPath());
    EXPECT_TRUE(settings.contains("lastMoment=2026-12-14T12:00:00Z")) << settings.constData();
    EXPECT_TRUE(settings.contains("lastLevel=G2")) << settings.constData();
}

TEST_F(NotifyCommand, AnOldStormOrALevelBelowTheThresholdSendsNothing)
{
    const kptest::ProcessRun old = notify("2027-01-04T18:40:00Z");
    ASSERT_TRUE(endedWith(old, kShown));
    EXPECT_TRUE(old.out.contains(QStringLiteral("The newest value is 21 days old.")))
        << old.out.toStdString();
    EXPECT_TRUE(old.err.isEmpty()) << old.err.toStdString();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsPath()).absolutePath()));
    ASSERT_TRUE(kptest::writeAll(settingsPath(), "[alerts]\nthreshold=G3\n"));
    const kptest::ProcessRun below = notify("2026-12-14T18:40:00Z");
    ASSERT_TRUE(endedWith(below, kShown));
    EXPECT_TRUE(bus.notifyCalls().isEmpty());
}

TEST_F(NotifyCommand, WithoutANotificationServiceTheAlertGoesToStandardError)
{
    QTemporaryDir nowhere;
    ASSERT_TRUE(nowhere.isValid());
    const kptest::ProcessRun run = notify(
        "2026-12-14T18:40:00Z", QStringLiteral("unix:path=") + nowhere.filePath(QStringLiteral("bus")));
    ASSERT_TRUE(endedWith(run, kShown));
    EXPECT_TRUE(
        kptest::oneMessage(run, QStringLiteral("Geomagnetic storm G2 (Kp 6+): Kp 6+ (G2 moderate storm) in "
                                               "the three hours from 14.12.26 12:00 UTC.")));
    EXPECT_TRUE(bus.notifyCalls().isEmpty());
    // Alerted all the same: a second run says nothing.
    const kptest::ProcessRun again = notify("2026-12-14T19:00:00Z");
    ASSERT_TRUE(endedWith(again, kShown));
    EXPECT_TRUE(again.err.isEmpty()) << again.err.toStdString();
    EXPECT_TRUE(bus.notifyCalls().isEmpty());
}

TEST_F(NotifyCommand, ADamagedSettingsValueIsOneLineAndTheDefault)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsPath()).absolutePath()));
    ASSERT_TRUE(kptest::writeAll(settingsPath(), "[alerts]\nthreshold=G7\n"));
    const kptest::ProcessRun run = notify("2026-12-14T18:40:00Z");
    ASSERT_TRUE(endedWith(run, kShown));
    EXPECT_TRUE(
        kptest::oneMessage(run, QStringLiteral("alerts/threshold=G7 is not a valid value; using G1")));
    EXPECT_EQ(bus.notifyCalls().size(), 1); // G1, the default, is reached
}

// The forecast's alert beside the measured values' one, each under its own kept state: either
// kept already holds back only itself.
TEST_F(NotifyCommand, ForecastAlertOncePerIssueApartFromTheMeasuredOne)
{
    ASSERT_TRUE(keepForecast());
    const QString measured = QStringLiteral("Geomagnetic storm G2 (Kp 6+)");
    const QString ahead = QStringLiteral("G2 storm forecast for 16.12.26");
    const struct
    {
        const char* what;
        const char* kept; // the settings file before the runs
        QStringList alerts;
    } cases[] = {
        {"nothing kept", "", {measured, ahead}},
        {"the measured storm alerted", "[alerts]\nlastMoment=2026-12-14T12:00:00Z\nlastLevel=G2\n", {ahead}},
        {"the forecast's issue alerted", "[alerts]\nlastForecastIssue=2026-12-13T22:05:00Z\n", {measured}},
        {"an earlier issue alerted", "[alerts]\nlastForecastIssue=2026-12-12T22:05:00Z\n", {measured, ahead}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bus.clearCalls();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsPath()).absolutePath()));
        ASSERT_TRUE(kptest::writeAll(settingsPath(), c.kept));
        for (const char* now : {"2026-12-14T18:40:00Z", "2026-12-14T19:40:00Z"}) {
            const kptest::ProcessRun run = notify(now);
            ASSERT_TRUE(endedWith(run, kShown)) << now;
            EXPECT_TRUE(
                run.out.contains(QStringLiteral("Forecast: up to Kp 6- (G2 moderate storm) on 16.12.26.")))
                << run.out.toStdString();
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        }
        QStringList sent;
        for (const kptest::NotifyCall& call : bus.notifyCalls())
            sent << call.summary;
        EXPECT_EQ(sent, c.alerts);
        EXPECT_TRUE(kptest::readAll(settingsPath()).contains("lastForecastIssue=2026-12-13T22:05:00Z"));
    }
    const QList<kptest::NotifyCall> calls = bus.notifyCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(kptest::isAlert(calls[1], ahead,
                                QStringLiteral("Kp 6- (G2 moderate storm) forecast for the three hours from "
                                               "16.12.26 09:00 UTC; forecast issued 13.12.26 22:05 UTC."),
                                1));
}

} // namespace
