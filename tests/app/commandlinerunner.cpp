// kpviewer's command line, built for tests only: the very same runCommandLine as the real program,
// but with the download source and the clock taken from the environment, so a test can run it as
// a separate process against its loopback servers at a fixed time (the real program's source is a
// build setting). Like the real program it starts only a core application: no display.
//
//   KPTEST_FTP_PORT   an FTP server on 127.0.0.1 serving pub/latest/DGD.txt; unset: no FTP way
//   KPTEST_HTTPS_URL  the HTTPS address tried after FTP; unset: no HTTPS way
//   KPTEST_FORECAST_URL the HTTPS address of the three-day forecast; unset: the forecast is off
//   KPTEST_HISTORY_URL the HTTPS address of the Kp record; unset: the import is off
//   KPTEST_NOWCAST_URL, KPTEST_SOLAR_WIND_MAG_URL, KPTEST_SOLAR_WIND_PLASMA_URL the now sources'
//                     HTTPS addresses; unset: that source is off
//   KPTEST_CA_FILE    PEM certificates trusted for HTTPS besides the system's store
// The history lies where the real program keeps it ($XDG_DATA_HOME/kpviewer/history.sqlite).
//   KPTEST_NOW        the clock's moment, ISO 8601 ("2026-12-14T12:00:00Z"); unset: the system's
#include "app/commandline.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSslCertificate>
#include <QTextStream>
#include <chrono>
#include <cstdio>

namespace {

using namespace std::chrono_literals;

// A set-up the tests cannot have meant: not a status the command line gives.
constexpr int kBadSetup = 125;
// Waits short enough for a test, long enough for a slow sanitizer build.
constexpr kp::FtpLimits kTestFtpLimits{20s, 10s, 10s, 20s};

QString variable(const char* name)
{
    return qEnvironmentVariable(name);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("kpviewer"));
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    kp::CommandLineSetup setup;
    setup.source = kp::DownloadSource{};
    if (qEnvironmentVariableIsSet("KPTEST_FTP_PORT")) {
        bool ok = false;
        const uint port = variable("KPTEST_FTP_PORT").toUInt(&ok);
        if (!ok || port == 0 || port > 65535) {
            err << "commandlinerunner: KPTEST_FTP_PORT is no port\n";
            return kBadSetup;
        }
        const kp::DownloadSource builtIn = kp::builtInReportSource();
        setup.source.ftp = builtIn.ftp;
        setup.source.ftp.host = QStringLiteral("127.0.0.1");
        setup.source.ftp.port = quint16(port);
        setup.source.ftp.limits = kTestFtpLimits;
    }
    setup.source.https.url = variable("KPTEST_HTTPS_URL");
    setup.forecastSource = kp::DownloadSource{};
    setup.forecastSource.https.url = variable("KPTEST_FORECAST_URL");
    setup.historySource = kp::DownloadSource{};
    setup.historySource.https.url = variable("KPTEST_HISTORY_URL");
    setup.nowSources = kp::NowSources{};
    setup.nowSources.nowcast.https.url = variable("KPTEST_NOWCAST_URL");
    setup.nowSources.field.https.url = variable("KPTEST_SOLAR_WIND_MAG_URL");
    setup.nowSources.plasma.https.url = variable("KPTEST_SOLAR_WIND_PLASMA_URL");
    if (qEnvironmentVariableIsSet("KPTEST_CA_FILE")) {
        setup.source.https.extraCaCertificates = QSslCertificate::fromPath(variable("KPTEST_CA_FILE"));
        if (setup.source.https.extraCaCertificates.isEmpty()) {
            err << "commandlinerunner: KPTEST_CA_FILE holds no certificate\n";
            return kBadSetup;
        }
        setup.historySource.https.extraCaCertificates = setup.source.https.extraCaCertificates;
        setup.forecastSource.https.extraCaCertificates = setup.source.https.extraCaCertificates;
        for (kp::DownloadSource* now :
             {&setup.nowSources.nowcast, &setup.nowSources.field, &setup.nowSources.plasma})
            now->https.extraCaCertificates = setup.source.https.extraCaCertificates;
    }
    if (qEnvironmentVariableIsSet("KPTEST_NOW")) {
        const QDateTime now = QDateTime::fromString(variable("KPTEST_NOW"), Qt::ISODate);
        if (!now.isValid()) {
            err << "commandlinerunner: KPTEST_NOW is no ISO 8601 moment\n";
            return kBadSetup;
        }
        setup.clock = [now] { return now; };
    }
    return kp::runCommandLine(QCoreApplication::arguments(), setup, out, err);
}
