// fillhistory: fills a history store with the made-up Kp record (testing/madeuphistory.h), the one
// the tests and benchmarks use, ending with the last whole interval before now, for pictures of the
// chart's long ranges (scripts/screenshots.sh). The values go in through the store's merge as the
// record's import puts them there: GFZ Potsdam's record, definitive and the newest preliminary,
// issued at the end of the last one, so the viewer shows and credits them as the record.
// Usage: fillhistory [STORE]; the store is the viewer's own ($XDG_DATA_HOME/kpviewer/) by default.
#include "platform/kpinterval.h"
#include "store/historypath.h"
#include "store/historystore.h"
#include "testing/madeuphistory.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 2) {
        std::fprintf(stderr, "usage: fillhistory [STORE]\n");
        return 2;
    }
    const QString path = arguments.size() == 2 ? arguments.at(1) : kp::defaultHistoryPath();

    // The record's last interval ends at the latest three-hour mark not after now, so its issue is
    // no later than the store's now and every value is taken.
    const kptest::RecordShape shape;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 end = now - now % kp::kKpIntervalSeconds;
    const qint64 first = end - shape.intervals * kp::kKpIntervalSeconds;

    kp::HistoryStore store(path);
    if (!store.isOpen()) {
        std::fprintf(stderr, "fillhistory: no store at %s: %s\n", qPrintable(path), qPrintable(store.failure()));
        return 1;
    }
    const kp::MergeResult merged =
        store.merge(kptest::madeUpHistoryValues(shape, first), kptest::madeUpHistoryIssued(shape, first));
    if (!merged.ok) {
        std::fprintf(stderr, "fillhistory: the record was not stored: %s\n", qPrintable(merged.failure));
        return 1;
    }
    std::printf("Stored %lld values of the made-up record in %s\n", static_cast<long long>(merged.changed),
                qPrintable(path));
    return 0;
}
