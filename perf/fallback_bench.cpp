// From the press to the chart when the FTP server's data connection never arrives (as behind a
// NAT that drops it): the real kpviewer window with the fixed limits (the data-connection wait is
// 10 s), a scripted FTP server on loopback that accepts "RETR" and never connects, and a python
// HTTPS server on loopback serving the sample report (certificates made at start with openssl).
// One press per iteration; the time is the press's whole run until the chart holds the report.
// The goal is under 15 s.
#include "perf/benchmarkmain.h"
#include "testing/pyhttpsserver.h"
#include "testing/scriptedftpserver.h"
#include "testing/testcertificates.h"
#include "testing/testfiles.h"
#include "viewer/form1.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRepetitions = 2;
constexpr int kPressLimitMs = 60000;
constexpr double kGoalSeconds = 15;

void pressToChart(benchmark::State& state)
{
    kptest::TestCertificates certificates;
    kptest::PyHttpsServer https;
    if (!certificates.ok() || !https.start(certificates.serverCertificate(), certificates.serverKey(),
                                           kptest::fixturePath(QStringLiteral("DGD.txt")))) {
        state.SkipWithError("the HTTPS server did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        kptest::FtpScript script;
        script.dataOpen = kptest::DataOpen::Never;
        auto ftp = std::make_unique<kptest::ScriptedFtpServer>(script);
        ViewerSettings settings;
        settings.forecastSource = kp::DownloadSource{}; // no forecast: the bench reaches no other server
        settings.nowSources = kp::NowSources{};         // nor the now sources
        settings.source.ftp.host = QStringLiteral("127.0.0.1");
        settings.source.ftp.port = ftp->port();
        settings.source.ftp.password = "@";
        settings.localFile = dir.filePath(QStringLiteral("DGD.txt"));
        settings.settingsFile = dir.filePath(QStringLiteral("kpviewer.conf"));
        settings.historyPath = dir.filePath(QStringLiteral("history.sqlite"));
        settings.source.https.url = https.url(QStringLiteral("/report"));
        settings.source.https.extraCaCertificates = certificates.ca();
        TForm1 form(settings);
        form.show();
        QSignalSpy finished(&form, &TForm1::loadFinished);
        state.ResumeTiming();

        form.Button1->click();
        const bool ended = finished.wait(kPressLimitMs);

        state.PauseTiming();
        if (!ended || form.Series1->count() == 0 ||
            !form.notice().startsWith(QStringLiteral("Loaded over HTTPS")))
            state.SkipWithError("the press did not bring the report over HTTPS");
        ftp->finish();
        state.ResumeTiming();
    }
    state.counters["goal_s"] = kGoalSeconds;
}

} // namespace

int main(int argc, char** argv)
{
    const auto registerAll = [] {
        benchmark::RegisterBenchmark("press_to_chart_no_data_connection", pressToChart)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(kRepetitions)
            ->UseRealTime();
    };
    return kpperf::runBenchmarks(argc, argv, registerAll, {}, [] {});
}
