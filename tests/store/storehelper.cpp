// A second process for the store's tests, run with QProcess:
//   kp_store_helper merge STORE PROCESS COUNT
//     merges COUNT reports one after another, each one transaction: eight values on a day of its
//     own (days 2*i + PROCESS) and one value at interval 0 that both processes write, issued
//     2*i + PROCESS. Prints "merged COUNT" and exits 0, or the first failure and exits 1.
//   kp_store_helper hang STORE COUNT
//     merges COUNT values issued later than anything stored; halfway through, inside the
//     transaction, prints "in transaction" and waits to be killed.
//   kp_store_helper open STORE PROCESS COUNT BARRIER
//     opens the store; the first time the opening judges the file unusable, it marks PROCESS in
//     the folder BARRIER and waits there until COUNT processes have (bounded), so that they all
//     judge the same file before any moves it aside. Then merges one value at interval PROCESS
//     and prints "moved NAME" when this process moved the file aside, else "opened".
#include "tests/store/storetestsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <utility>

namespace {

constexpr int kValuesPerDay = 8;
constexpr unsigned long kWaitToBeKilledS = 60;
constexpr qint64 kHangIssued = 9'000'000;
// How long a process waits for the others at the barrier, and how often it looks.
constexpr qint64 kBarrierLimitMs = 30'000;
constexpr unsigned long kBarrierPollMs = 5;
constexpr qint64 kOpenIssued = 1'000;

// Marks `process` in the folder `barrier`, then waits until `count` processes have marked it.
void meetAtBarrier(const QString& barrier, const QString& process, int count)
{
    QFile mark(QDir(barrier).filePath(process));
    if (!mark.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot mark %s at the barrier\n", qPrintable(process));
        return;
    }
    mark.close();
    QElapsedTimer waited;
    waited.start();
    while (QDir(barrier).entryList(QDir::Files).size() < count) {
        if (waited.elapsed() > kBarrierLimitMs) {
            std::fprintf(stderr, "the others did not come to the barrier\n");
            return;
        }
        QThread::msleep(kBarrierPollMs);
    }
}

int openConcurrently(const QString& path, const QString& process, int count, const QString& barrier)
{
    bool met = false;
    kp::setJudgedUnusableHook([&] {
        if (!std::exchange(met, true))
            meetAtBarrier(barrier, process, count);
    });
    kp::HistoryStore store(path);
    if (!store.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(store.failure()));
        return 1;
    }
    const kp::MergeResult result =
        store.merge({kptest::historyValue(process.toLongLong(), QStringLiteral("%1").arg(process),
                                          kp::HistorySource::Report)},
                    kOpenIssued);
    if (!result.ok) {
        std::fprintf(stderr, "merge failed: %s\n", qPrintable(result.failure));
        return 1;
    }
    if (store.movedAside().isEmpty())
        std::printf("opened\n");
    else
        std::printf("moved %s\n", qPrintable(store.movedAside()));
    return 0;
}

int mergeReports(kp::HistoryStore& store, qint64 process, qint64 count)
{
    for (qint64 i = 0; i < count; ++i) {
        std::vector<kp::HistoryValue> values;
        const qint64 day = 2 * i + process + 1;
        for (int k = 0; k < kValuesPerDay; ++k)
            values.push_back(kptest::historyValue(day * kValuesPerDay + k, QStringLiteral("%1").arg(process + 1),
                                                  kp::HistorySource::Report));
        values.push_back(
            kptest::historyValue(0, QStringLiteral("%1.%2").arg(process).arg(i), kp::HistorySource::Report));
        const kp::MergeResult result = store.merge(values, 2 * i + process);
        if (!result.ok) {
            std::fprintf(stderr, "merge %lld failed: %s\n", static_cast<long long>(i), qPrintable(result.failure));
            return 1;
        }
    }
    std::printf("merged %lld\n", static_cast<long long>(count));
    return 0;
}

int hangInTransaction(kp::HistoryStore& store, qint64 count)
{
    std::vector<kp::HistoryValue> values;
    for (qint64 i = 0; i < count; ++i)
        values.push_back(kptest::historyValue(i, QStringLiteral("8.00"), kp::HistorySource::Report));
    store.merge(values, kHangIssued, [](qint64 done, qint64 total) {
        if (done >= total / 2) {
            std::printf("in transaction\n");
            std::fflush(stdout);
            QThread::sleep(kWaitToBeKilledS);
        }
        return true;
    });
    return 1; // reached only when nobody killed it
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(
            stderr,
            "usage: %s merge STORE PROCESS COUNT | hang STORE COUNT | open STORE PROCESS COUNT BARRIER\n",
            argv[0]);
        return 2;
    }
    if (args[1] == QLatin1String("open") && args.size() == 6)
        return openConcurrently(args[2], args[3], args[4].toInt(), args[5]);
    kp::HistoryStore store(args[2]);
    if (!store.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(store.failure()));
        return 1;
    }
    if (args[1] == QLatin1String("merge") && args.size() == 5)
        return mergeReports(store, args[3].toLongLong(), args[4].toLongLong());
    if (args[1] == QLatin1String("hang"))
        return hangInTransaction(store, args[3].toLongLong());
    std::fprintf(stderr, "unknown mode %s\n", qPrintable(args[1]));
    return 2;
}
