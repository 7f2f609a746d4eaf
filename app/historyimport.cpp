/*
 * Downloads the Kp record into a copy beside the history store and merges its intervals into that
 * store. importHistory goes from the open store through the fetch to the merge, and the first step
 * that fails ends it with one failure line. The check run during the fetch leaves the parsed
 * record in a shared object, which the merge then uses.
 */
#include "app/historyimport.h"

#include "app/downloadnotice.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace kp {

namespace {

const QString kRecordCopyName = QStringLiteral("Kp_ap_since_1932.txt");

QString importFailure(const QString& reason)
{
    return withFullStop(QStringLiteral("The Kp record could not be imported: ") + reason);
}

std::vector<HistoryValue> recordHistoryValues(const RecordContent& content)
{
    std::vector<HistoryValue> values;
    values.reserve(content.intervals.size());
    for (const RecordInterval& interval : content.intervals) {
        values.push_back({interval.start, interval.kp, interval.text,
                          interval.definitive ? HistorySource::DefinitiveRecord : HistorySource::PreliminaryRecord});
    }
    return values;
}

} // namespace

MergeResult mergeRecord(HistoryStore& store, const RecordContent& record, const MergeProgress& progress)
{
    // A record without an issue time returns with a reason before the store is touched.
    const std::optional<qint64> issued = recordIssueTime(record);
    if (!issued) {
        MergeResult nothing;
        nothing.failure = QStringLiteral("the record holds no value");
        return nothing;
    }
    return store.merge(recordHistoryValues(record), *issued, progress);
}

QString recordCopyPath(const QString& storePath)
{
    return QFileInfo(storePath).dir().filePath(kRecordCopyName);
}

ImportOutcome importHistory(const DownloadSource& source, HistoryStore& store, const ImportProgressFn& progress,
                            const CancelToken* cancel)
{
    ImportOutcome outcome;
    if (!store.isOpen()) {
        outcome.failure = importFailure(store.failure());
        return outcome;
    }
    // The progress hook goes into a copy, as the caller's source is const. It refers to the
    // progress function by reference, which holds because the fetch ends before this function
    // returns.
    DownloadSource withProgress = source;
    if (progress) {
        withProgress.https.progress = [&progress](qint64 received, qint64 total) {
            progress({ImportStep::Download, received, total});
        };
    }
    const std::vector<FetchWay> ways = fetchWays(withProgress);
    if (ways.empty()) {
        outcome.failure = importFailure(QStringLiteral("this build has no address for it"));
        return outcome;
    }

    // The check the sink runs before the copy is replaced reads the whole record; what it read is
    // what is merged, so the file is read once. Its last line must be news at the store's now.
    auto scanned = std::make_shared<RecordContent>();
    const QDateTime now = store.now();
    // The check fills the shared record as a side effect, so nothing may use that record until the
    // fetch is known to have worked.
    const SinkRules rules{kMaxRecordSize, [scanned, now](const QByteArray& content) {
                              scanRecord(content, *scanned);
                              return checkRecord(content, *scanned, now);
                          }};
    outcome.fetch = runFetchChain(ways, recordCopyPath(store.path()), rules, cancel);
    if (!outcome.fetch.ok()) {
        outcome.cancelled = isCancelled(cancel);
        // There was at least one way to try, so an empty attempts list is told as a cancel;
        // otherwise the last way's reason is given.
        outcome.failure = importFailure(outcome.fetch.attempts.empty() ? cancelledReason()
                                                                       : outcome.fetch.attempts.back().reason);
        return outcome;
    }
    // A cancel seen here comes after the copy was replaced: the new copy stays, but the store is
    // not touched.
    if (isCancelled(cancel)) {
        outcome.cancelled = true;
        outcome.failure = importFailure(cancelledReason());
        return outcome;
    }

    outcome.intervals = qint64(scanned->intervals.size());
    outcome.merge = mergeRecord(store, *scanned, [&](qint64 done, qint64 total) {
        if (progress)
            progress({ImportStep::Merge, done, total});
        // Answered even when no progress function was given, so a cancel can still stop the merge;
        // false asks it to stop.
        return !isCancelled(cancel);
    });
    // Tested before ok, so that a stopped merge is told as a cancel and not as an error.
    if (outcome.merge.stopped) {
        outcome.cancelled = true;
        outcome.failure = importFailure(cancelledReason());
    } else if (!outcome.merge.ok) {
        outcome.failure = importFailure(outcome.merge.failure);
    }
    return outcome;
}

QString importDoneText(const ImportOutcome& outcome)
{
    return QStringLiteral("Imported the Kp record since 1932: %1 intervals, %2 values added or replaced.")
        .arg(outcome.intervals)
        .arg(outcome.merge.changed);
}

} // namespace kp
