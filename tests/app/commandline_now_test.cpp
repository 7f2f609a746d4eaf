// The now part on the command line, as a status bar or cron runs it: the test build of the command
// line (tests/app/commandlinerunner.cpp) as a separate process at a fixed time, the report and the
// now sources from an HTTPS server on loopback, or the kept copies with --offline. The summary and
// the JSON carry the now part in ASCII; a now source that fails changes nothing else and never the
// exit status; --notify gives the early alert once per crossing, on a private session bus with
// python3-dbusmock's notification service, and the report's later value for the same interval says
// nothing more.
#include "testing/notificationbus.h"
#include "testing/pyswpcserver.h"
#include "testing/testcertificates.h"
#include "testing/testfiles.h"
#include "tests/app/commandlineprocess.h"
#include "tests/common/notifycalls.h"
#include "tests/common/reportlines.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using kptest::endedWith;

constexpr int kShown = 0;
constexpr const char* kNow = "2026-12-14T20:45:00Z";

// Issued at 18:30 on 14 December 2026; the newest value, 3.00, covers 15-18 UTC (`newest` when given).
QByteArray reportWith(const char* late = "-1.00")
{
    return kptest::reportOf(
        {":Product: Daily Geomagnetic Data          DGD.txt", ":Issued: 2130 UT 14 Dec 2026", "#",
         kptest::kMarkerLine, kptest::dataLine("2026 12 13", "1.00 2.00 1.33 2.00 1.00 2.00 1.67 2.00"),
         kptest::dataLine("2026 12 14", QByteArray("2.00 3.00 2.33 3.00 2.00 3.00 ") + late + " -1.00")});
}

const QByteArray kNowcast =
    R"([{"time_tag":"2026-12-14T20:40:00","kp_index":5,"estimated_kp":5.00,"kp":"5Z"},)"
    R"({"time_tag":"2026-12-14T20:41:00","kp_index":5,"estimated_kp":5.33,"kp":"5P"}])";
const QByteArray kField =
    R"([{"time_tag": "2026-12-14T20:43:00", "active": true, "source": "SOLAR1", "bt": 14.2, "bz_gsm": -12.0}, )"
    R"({"time_tag": "2026-12-14T20:44:04", "active": false, "source": "IMAP", "bt": 3.0, "bz_gsm": 2.0}])";
const QByteArray kPlasma =
    R"([{"time_tag": "2026-12-14T20:43:00", "active": true, "source": "SOLAR1", "proton_speed": 620.4, "proton_density": 8.1}])";

const QString kNowLine =
    QStringLiteral("Now: Kp ~5.33 (estimated, 20:41 UTC), solar wind 620 km/s, Bz -12 nT (20:43 UTC)");
const QString kEarlyAlert =
    QStringLiteral("Geomagnetic storm G1 likely now (estimated Kp 5.33 at 20:41 UTC)");

class NowCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid() && config_.isValid() && served_.isValid());
        ASSERT_TRUE(certificates_.ok()) << certificates_.log().toStdString();
        serve("DGD.txt", reportWith());
        serve("nowcast.json", kNowcast);
        serve("mag.json", kField);
        serve("wind.json", kPlasma);
        ASSERT_TRUE(
            server.start(certificates_.serverCertificate(), certificates_.serverKey(), served_.path()))
            << server.log().toStdString();
    }

    void serve(const char* name, const QByteArray& bytes)
    {
        ASSERT_TRUE(kptest::writeAll(served_.filePath(QLatin1String(name)), bytes));
    }

    // The command line at `now` with `arguments`; the report and the now sources at the server's
    // paths (nullptr: that source is off).
    kptest::ProcessRun run(const QStringList& arguments, const char* nowcast = "/nowcast.json",
                           const char* field = "/mag.json", const char* plasma = "/wind.json",
                           const char* now = kNow)
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("KPTEST_NOW"), QLatin1String(now));
        environment.insert(QStringLiteral("KPTEST_HTTPS_URL"), server.url(QStringLiteral("/DGD.txt")));
        environment.insert(QStringLiteral("KPTEST_CA_FILE"), certificates_.caFile());
        const std::pair<const char*, const char*> sources[] = {{"KPTEST_NOWCAST_URL", nowcast},
                                                               {"KPTEST_SOLAR_WIND_MAG_URL", field},
                                                               {"KPTEST_SOLAR_WIND_PLASMA_URL", plasma}};
        for (const auto& [name, path] : sources) {
            if (path)
                environment.insert(QLatin1String(name), server.url(QLatin1String(path)));
        }
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        return kptest::runProgram(kptest::kCommandLineRunner, arguments, folder_.path(), environment);
    }

    QString copy(const char* name) const { return folder_.filePath(QLatin1String(name)); }
    QString settingsPath() const { return config_.filePath(QStringLiteral("kpviewer/kpviewer.conf")); }
    void writeSettings(const QByteArray& text)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsPath()).absolutePath()));
        ASSERT_TRUE(kptest::writeAll(settingsPath(), text));
    }

    kptest::PySwpcServer server;
    kptest::NotificationBus bus;

private:
    kptest::TestCertificates certificates_;
    QTemporaryDir served_;
    QTemporaryDir folder_;
    QTemporaryDir config_;
};

TEST_F(NowCommand, TheSummaryAndTheJsonCarryTheNowPart)
{
    const kptest::ProcessRun summary = run({QStringLiteral("--summary")});
    ASSERT_TRUE(endedWith(summary, kShown));
    EXPECT_EQ(summary.out,
              QStringLiteral("Issued 14.12.26 21:30 UTC. Latest Kp 3o at 14.12.26 15:00 UTC. Level: "
                             "quiet. ") +
                  kNowLine + QStringLiteral(".\n"));
    EXPECT_TRUE(summary.err.isEmpty()) << summary.err.toStdString();
    // The copies are kept beside the report's.
    EXPECT_EQ(kptest::readAll(copy("nowcast.json")), kNowcast);
    EXPECT_EQ(kptest::readAll(copy("solar-wind-mag.json")), kField);
    EXPECT_EQ(kptest::readAll(copy("solar-wind-plasma.json")), kPlasma);

    const kptest::ProcessRun json = run({QStringLiteral("--summary"), QStringLiteral("--json")});
    ASSERT_TRUE(endedWith(json, kShown));
    const QJsonObject status = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(status.value(QStringLiteral("text")).toString(), QStringLiteral("Kp 3o ~5.3"));
    EXPECT_EQ(status.value(QStringLiteral("class")).toString(), QStringLiteral("quiet"));
    const QStringList tooltip = status.value(QStringLiteral("tooltip")).toString().split(QLatin1Char('\n'));
    EXPECT_EQ(tooltip.constLast(), kNowLine);
    EXPECT_EQ(tooltip.size(), 4);
    // Every file had been fetched before: each asked again with its validator and kept on a 304.
    const QStringList requests = server.requests();
    ASSERT_EQ(requests.size(), 8) << server.log().toStdString();
    for (int i = 5; i < 8; ++i)
        EXPECT_TRUE(requests[i].contains(QLatin1String("inm=\"")) &&
                    requests[i].endsWith(QLatin1String("-> 304")))
            << requests[i].toStdString();

    // Offline: the kept copies, no request; an hour later the values say how old they are.
    const kptest::ProcessRun offline = run({QStringLiteral("--summary"), QStringLiteral("--offline")},
                                           nullptr, nullptr, nullptr, "2026-12-14T21:45:00Z");
    ASSERT_TRUE(endedWith(offline, kShown));
    EXPECT_EQ(server.requests().size(), 8);
    EXPECT_TRUE(offline.out.endsWith(QStringLiteral("Now: Kp ~5.33 (estimated, 20:41 UTC, 1 h old), solar "
                                                    "wind 620 km/s, Bz -12 nT (20:43 UTC, 1 h old).\n")))
        << offline.out.toStdString();
}

// A source that fails says why in the now part; the report is shown as it is, with the same status.
TEST_F(NowCommand, ANowSourceThatFailsChangesNothingElse)
{
    const kptest::ProcessRun failing =
        run({QStringLiteral("--summary")}, "/status/404", nullptr, "/status/500");
    ASSERT_TRUE(endedWith(failing, kShown));
    EXPECT_EQ(
        failing.out,
        QStringLiteral("Issued 14.12.26 21:30 UTC. Latest Kp 3o at 14.12.26 15:00 UTC. Level: quiet. Now: "
                       "estimated Kp unavailable (the server answered 404 Not Found), solar wind speed "
                       "unavailable (the server answered 500 Internal Server Error).\n"));
    EXPECT_TRUE(failing.err.isEmpty()) << failing.err.toStdString();
    // Off, and no copy: the summary as it was before the now sources.
    const kptest::ProcessRun off = run({QStringLiteral("--summary")}, nullptr, nullptr, nullptr);
    ASSERT_TRUE(endedWith(off, kShown));
    EXPECT_EQ(off.out, QStringLiteral(
                           "Issued 14.12.26 21:30 UTC. Latest Kp 3o at 14.12.26 15:00 UTC. Level: quiet.\n"));
    // No report to show: the status is the report's, whatever the now sources bring.
    serve("DGD.txt", "<html>gone</html>");
    QFile::remove(copy("DGD.txt"));
    const kptest::ProcessRun nothing = run({QStringLiteral("--summary")});
    EXPECT_TRUE(endedWith(nothing, 1));
    EXPECT_TRUE(nothing.out.isEmpty()) << nothing.out.toStdString();
}

TEST_F(NowCommand, TheEarlyAlertComesOncePerCrossing)
{
    ASSERT_TRUE(bus.start()) << bus.log().toStdString();
    // Twice within minutes: one alert, and the report's kept state holds it.
    for (const char* now : {"2026-12-14T20:45:00Z", "2026-12-14T20:50:00Z"}) {
        const kptest::ProcessRun notify = run({QStringLiteral("--summary"), QStringLiteral("--notify")},
                                              "/nowcast.json", "/mag.json", "/wind.json", now);
        ASSERT_TRUE(endedWith(notify, kShown)) << now;
        EXPECT_TRUE(notify.err.isEmpty()) << notify.err.toStdString();
    }
    QList<kptest::NotifyCall> calls = bus.notifyCalls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(
        kptest::isAlert(calls[0], kEarlyAlert,
                        QStringLiteral("NOAA's estimate for the three hours from 14.12.26 18:00 UTC reaches "
                                       "G1 minor storm (Kp 5+); the report confirms it after the interval."),
                        1));
    const QByteArray settings = kptest::readAll(settingsPath());
    EXPECT_TRUE(settings.contains("lastMoment=2026-12-14T18:00:00Z")) << settings.constData();
    EXPECT_TRUE(settings.contains("lastLevel=G1")) << settings.constData();

    // The report's value for 18-21 UTC comes later, offline from the copy: G1 says nothing more, G2
    // alerts.
    const struct
    {
        const char* value;
        int alerts;
    } reports[] = {{"5.33", 0}, {"6.00", 1}};
    for (const auto& r : reports) {
        SCOPED_TRACE(r.value);
        bus.clearCalls();
        ASSERT_TRUE(kptest::writeAll(copy("DGD.txt"), reportWith(r.value)));
        const kptest::ProcessRun later =
            run({QStringLiteral("--summary"), QStringLiteral("--notify"), QStringLiteral("--offline")},
                nullptr, nullptr, nullptr, "2026-12-14T21:40:00Z");
        ASSERT_TRUE(endedWith(later, kShown));
        EXPECT_EQ(bus.notifyCalls().size(), r.alerts);
    }
}

TEST_F(NowCommand, EarlyAlertsTurnedOffOrAlreadyAlertedByTheReport)
{
    ASSERT_TRUE(bus.start()) << bus.log().toStdString();
    const struct
    {
        const char* what;
        QByteArray settings;
        QStringList alerts;
    } cases[] = {
        {"alerts/early off", "[alerts]\nearly=false\n", {}},
        {"the interval alerted at G1 already",
         "[alerts]\nlastMoment=2026-12-14T18:00:00Z\nlastLevel=G1\n",
         {}},
        {"an older storm alerted",
         "[alerts]\nlastMoment=2026-12-13T18:00:00Z\nlastLevel=G1\n",
         {kEarlyAlert}},
        {"the threshold at G2", "[alerts]\nthreshold=G2\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bus.clearCalls();
        writeSettings(c.settings);
        const kptest::ProcessRun notify = run({QStringLiteral("--summary"), QStringLiteral("--notify")});
        ASSERT_TRUE(endedWith(notify, kShown));
        QStringList sent;
        for (const kptest::NotifyCall& call : bus.notifyCalls())
            sent << call.summary;
        EXPECT_EQ(sent, c.alerts);
    }
}

} // namespace
