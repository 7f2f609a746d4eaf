// GFZ Potsdam's Kp record since 1932 into the history: fetched the way the report is (the source's
// ways into a checked sink: certificates verified, redirects only to https, at most
// kMaxRecordSize, and the file replaced only by one that reads as the record at the store's now:
// report/record.h), read once, and merged in one transaction (the store passes over intervals
// after its now). Blocks until it ends: the window runs it on a worker thread, which opens its own
// store (a store is used on the thread that made it).
//
// The record's copy is kept beside the store (recordCopyPath): the checked sink needs a place
// beside its target to write into and rename from, the copy carries GFZ's own header with the
// licence and the citation next to the values it gave, and it is replaced only by a complete
// record, like the report's copy. A failed or cancelled download leaves it as it was.
#pragma once

#include "fetch/downloadsource.h"
#include "report/record.h"
#include "store/historystore.h"
#include "transfer/canceltoken.h"

#include <QString>
#include <functional>

namespace kp {

enum class ImportStep {
    Download, // done and total in bytes; total -1 when the server did not say
    Merge,    // done and total in intervals
};

struct ImportProgress
{
    ImportStep step = ImportStep::Download;
    qint64 done = 0;
    qint64 total = -1;
};

// Told how far the import is, on the importing thread.
using ImportProgressFn = std::function<void(const ImportProgress&)>;

struct ImportOutcome
{
    FetchOutcome fetch;     // the ways tried
    qint64 intervals = 0;   // the intervals the record holds
    MergeResult merge;      // when the record came
    bool cancelled = false; // the cancel token stopped it; the store is as before
    QString failure;        // one line for the user; empty when merged

    bool ok() const { return failure.isEmpty(); }
};

// Merges a record that was read and checked (report/record.h) into `store` in one transaction,
// issued at the end of its last value: the import's second step. `progress` may stop it.
MergeResult mergeRecord(HistoryStore& store, const RecordContent& record, const MergeProgress& progress = {});

// The record's copy beside the store at `storePath`: "Kp_ap_since_1932.txt" in the same folder.
QString recordCopyPath(const QString& storePath);

// Fetches the record from `source` into its copy beside the store, then merges it into `store`.
// A cancel at any point leaves the store as before.
ImportOutcome importHistory(const DownloadSource& source, HistoryStore& store, const ImportProgressFn& progress = {},
                            const CancelToken* cancel = nullptr);

// The line the command line prints after an import that worked: "Imported the Kp record since
// 1932: 270000 intervals, 269000 values added or replaced."
QString importDoneText(const ImportOutcome& outcome);

} // namespace kp
