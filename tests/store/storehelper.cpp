// A second process for the store's tests, run with QProcess:
//   kp_store_helper merge STORE PROCESS COUNT
//     merges COUNT reports one after another, each one transaction: eight values on a day of its
//     own (days 2*i + PROCESS) and one value at interval 0 that both processes write, issued
//     2*i + PROCESS. Prints "merged COUNT" and exits 0, or the first failure and exits 1.
//   kp_store_helper hang STORE COUNT
//     merges COUNT values issued later than anything stored; halfway through, inside the
//     transaction, prints "in transaction" and waits to be killed.
#include "tests/store/storetestsupport.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

namespace {

constexpr int kValuesPerDay = 8;
constexpr unsigned long kWaitToBeKilledS = 60;
constexpr qint64 kHangIssued = 9'000'000;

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
        std::fprintf(stderr, "usage: %s merge STORE PROCESS COUNT | hang STORE COUNT\n", argv[0]);
        return 2;
    }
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
