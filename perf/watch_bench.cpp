// The watch over a long time: two thousand scheduled checks through the window's own path (the
// clock moved to each due moment, the timer's handler called, the check downloaded from a
// pyftpdlib server on loopback, read, shown, the alert decided and sent), with a report that
// changes before every check: its issue time follows the clock, and its newest value is a storm
// every other time, so every other check alerts (to no notification service: the summary line
// takes it). Resident memory is measured after a warm-up and after the two thousand checks; the
// growth must stay within 2 MiB. No waiting for time: the clock is the injected one.
#include "app/schedule.h"
#include "perf/benchmarkmain.h"
#include "testing/pyftpserver.h"
#include "viewer/form1.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kWarmUpChecks = 50;
constexpr int kChecks = 2000;
constexpr int kCheckLimitMs = 60000;
constexpr qint64 kMaxGrowthBytes = 2 * 1024 * 1024;
const QString kRemote = QStringLiteral("pub/latest/DGD.txt");

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() < 2 ? -1 : fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// A data line in the report's layout with the eight planetary K fields given.
QByteArray dataLine(const QDate& day, const QByteArray& values)
{
    return QLocale::c().toString(day, QStringLiteral("yyyy MM dd")).toLatin1() +
           "    27  2 1 3 5 0 0 6 4     5  1 5 0 3 0 1 6 6    16   " + values + "\n";
}

// The report as the server has it at `now`: issued at the last slot's half hour, with the day
// before and today up to the last interval that ended; that interval's value a storm or quiet.
QByteArray reportAt(const QDateTime& now, bool storm)
{
    const QDateTime issued = kp::lastSlot(now).addSecs(-kp::kIssueBeforeSlotSeconds);
    const QDate today = issued.date();               // a report ends on its issue day
    const int known = int(issued.time().hour() / 3); // intervals of today that ended before the issue
    QByteArray values;
    for (int i = 0; i < 8; ++i) {
        const char* value = i >= known ? "-1.00" : (i == known - 1 ? (storm ? "6.33" : "2.00") : "3.00");
        values += QByteArray(value) + (i < 7 ? " " : "");
    }
    // Issued at 00:30, the newest value is the day before's last.
    const QByteArray dayBefore =
        QByteArray("3.00 3.00 3.00 3.00 3.00 3.00 3.00 ") + (known == 0 && storm ? "6.33"
                                                             : known == 0        ? "2.00"
                                                                                 : "3.00");
    return ":Product: Daily Geomagnetic Data          DGD.txt\n:Issued: " +
           QLocale::c().toString(issued, QStringLiteral("HHmm 'UT' dd MMM yyyy")).toLatin1() +
           "\n#\n#  Date        A     K-indices        A     K-indices        A     K-indices\n" +
           dataLine(today.addDays(-1), dayBefore) + dataLine(today, values);
}

struct Soak
{
    QTemporaryDir dir;
    kptest::PyFtpServer ftp;
    QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(1, 0), Qt::UTC);
    std::unique_ptr<TForm1> form;
    int alerts = 0;
    int checks = 0;
    QString failure;

    bool start()
    {
        if (!dir.isValid() || !ftp.put(kRemote, reportAt(now, false)) || !ftp.start()) {
            failure = QStringLiteral("the FTP server did not start: ") + ftp.log();
            return false;
        }
        // The alerts go to no notification service, whatever session the bench runs in.
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                "unix:path=" + dir.filePath(QStringLiteral("no-bus")).toLocal8Bit());
        ViewerSettings settings;
        settings.forecastSource = kp::DownloadSource{}; // no forecast: the bench reaches no other server
        settings.nowSources = kp::NowSources{};         // nor the now sources
        settings.source.ftp.host = QStringLiteral("127.0.0.1");
        settings.source.ftp.port = ftp.port();
        settings.source.ftp.password = "@";
        settings.source.https.url.clear();
        settings.localFile = dir.filePath(QStringLiteral("DGD.txt"));
        settings.settingsFile = dir.filePath(QStringLiteral("kpviewer.conf"));
        settings.historyPath = dir.filePath(QStringLiteral("history.sqlite"));
        settings.clock = [this] { return now; };
        settings.spreadSeconds = [] { return 0; };
        form = std::make_unique<TForm1>(settings);
        QObject::connect(form.get(), &TForm1::alertRaised, [this] { ++alerts; });
        form->show();
        QSignalSpy finished(form.get(), &TForm1::loadFinished);
        form->Button1->click(); // the first load starts the watch
        if (!finished.wait(kCheckLimitMs) || !form->nextCheckDue().isValid()) {
            failure = QStringLiteral("the first load failed: ") + form->notice();
            return false;
        }
        return true;
    }

    // One scheduled check: the report changes, the clock reaches the due moment, the timer's
    // handler runs, and the check runs to its end.
    bool check()
    {
        now = form->nextCheckDue();
        if (!ftp.put(kRemote, reportAt(now, checks % 2 == 0))) {
            failure = QStringLiteral("the report could not be put on the server");
            return false;
        }
        QSignalSpy finished(form.get(), &TForm1::loadFinished);
        form->checkSchedule();
        if (!form->isScheduledCheck() || !finished.wait(kCheckLimitMs)) {
            failure = QStringLiteral("check %1 did not run").arg(checks);
            return false;
        }
        QCoreApplication::processEvents(); // the alert's answer
        if (!form->notice().isEmpty()) {
            failure = QStringLiteral("check %1: %2").arg(checks).arg(form->notice());
            return false;
        }
        ++checks;
        return true;
    }
};

void scheduledLoads(benchmark::State& state)
{
    Soak soak;
    if (!soak.start()) {
        state.SkipWithError(soak.failure.toStdString().c_str());
        return;
    }
    for (int i = 0; i < kWarmUpChecks; ++i) {
        if (!soak.check()) {
            state.SkipWithError(soak.failure.toStdString().c_str());
            return;
        }
    }
    const qint64 before = residentBytes();
    const int alertsBefore = soak.alerts;
    for (auto _ : state) {
        for (int i = 0; i < kChecks; ++i) {
            if (!soak.check()) {
                state.SkipWithError(soak.failure.toStdString().c_str());
                return;
            }
        }
    }
    const qint64 after = residentBytes();
    const qint64 growth = after - before;
    std::printf("resident memory: %.2f MiB before, %.2f MiB after %d scheduled loads (growth %.2f MiB, "
                "limit %.2f MiB); %d alerts\n",
                double(before) / 1048576, double(after) / 1048576, kChecks, double(growth) / 1048576,
                double(kMaxGrowthBytes) / 1048576, soak.alerts - alertsBefore);
    state.counters["rss_before_MiB"] = double(before) / 1048576;
    state.counters["rss_after_MiB"] = double(after) / 1048576;
    state.counters["growth_MiB"] = double(growth) / 1048576;
    state.counters["alerts"] = soak.alerts - alertsBefore;
    if (soak.alerts - alertsBefore != kChecks / 2)
        state.SkipWithError("not every other check alerted");
    else if (growth > kMaxGrowthBytes)
        state.SkipWithError("resident memory grew by more than 2 MiB");
}

} // namespace

int main(int argc, char** argv)
{
    const auto registerAll = [] {
        benchmark::RegisterBenchmark("scheduled_loads_2000", scheduledLoads)
            ->Unit(benchmark::kSecond)
            ->Iterations(1)
            ->UseRealTime();
    };
    return kpperf::runBenchmarks(argc, argv, registerAll, {}, [] {});
}
