/*
 * Keeps a benchmark window's files in one temporary directory: the settings name the same report
 * and history paths that the two filling methods write to.
 */
#include "perf/benchwindow.h"

#include "store/historystore.h"
#include "testing/testfiles.h"

#include <cstdio>

namespace kpperf {

QDateTime benchNow()
{
    return QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);
}

// Only paths are handed out and no file is made here; the folder must outlive each window using
// them, since QTemporaryDir deletes its directory when destroyed.
ViewerSettings WindowFolder::settings() const
{
    ViewerSettings s;
    s.source.ftp.host = QStringLiteral("127.0.0.1");
    s.source.ftp.port = kptest::closedLoopbackPort();
    s.source.https.url.clear();
    s.forecastSource = kp::DownloadSource{};
    s.nowSources = kp::NowSources{};
    s.historySource = kp::DownloadSource{};
    s.localFile = localCopy();
    s.settingsFile = dir_.filePath(QStringLiteral("kpviewer.conf"));
    s.historyPath = storePath();
    // Each call gives the same instant, so time stands still however long a run lasts.
    s.clock = [] { return benchNow(); };
    s.spreadSeconds = [] { return 0; };
    return s;
}

bool WindowFolder::storeValues(const std::vector<kp::HistoryValue>& values, qint64 issued) const
{
    // The store object lives only for this call.
    kp::HistoryStore store(storePath());
    if (!store.isOpen()) {
        std::fprintf(stderr, "no store: %s\n", qPrintable(store.failure()));
        return false;
    }
    const kp::MergeResult merged = store.merge(values, issued);
    if (!merged.ok)
        std::fprintf(stderr, "the values were not stored: %s\n", qPrintable(merged.failure));
    return merged.ok;
}

bool WindowFolder::copySampleReport() const
{
    return kptest::writeAll(localCopy(), kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt"))));
}

} // namespace kpperf
