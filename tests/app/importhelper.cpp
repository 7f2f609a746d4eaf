// A process for the import's tests to kill, run with QProcess:
//   kp_import_helper STORE URL CA_FILE NOW
// imports the Kp record from URL (trusting CA_FILE besides the system's store) into the store,
// whose now is NOW (ISO 8601); halfway through the merge, inside its transaction, prints "merging"
// and waits to be killed.
#include "app/historyimport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSslCertificate>
#include <QThread>
#include <cstdio>

namespace {

constexpr unsigned long kWaitToBeKilledS = 60;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QDateTime now = args.size() == 5 ? QDateTime::fromString(args[4], Qt::ISODate) : QDateTime();
    if (!now.isValid()) {
        std::fprintf(stderr, "usage: %s STORE URL CA_FILE NOW\n", argv[0]);
        return 2;
    }
    kp::HistoryStore store(args[1], [now] { return now; });
    kp::DownloadSource source;
    source.https.url = args[2];
    source.https.extraCaCertificates = QSslCertificate::fromPath(args[3]);
    const kp::ImportOutcome outcome = kp::importHistory(source, store, [](const kp::ImportProgress& progress) {
        if (progress.step == kp::ImportStep::Merge && progress.done >= progress.total / 2) {
            std::printf("merging\n");
            std::fflush(stdout);
            QThread::sleep(kWaitToBeKilledS);
        }
    });
    std::fprintf(stderr, "%s\n", qPrintable(outcome.failure));
    return 1; // reached only when the import failed before its merge, or nobody killed it
}
