/*
 * Collects requests while the worker is busy and sends them as one task once it is free. Both
 * merge and read just record what is wanted and call runNext, which also follows each result, so
 * nothing recorded during a task is left waiting.
 */
#include "viewer/historyrunner.h"

#include <utility>

namespace kp {

HistoryRunner::HistoryRunner(QString storePath, Clock clock, QObject* parent)
    : QObject(parent), storePath_(std::move(storePath)), clock_(std::move(clock))
{
}

void HistoryRunner::merge(const MergeIntoHistory& merge)
{
    merges_.push_back(*merge.report);
    runNext();
}

void HistoryRunner::read(const ReadHistory& read)
{
    // Only the newest read asked counts: an earlier one would be passed over anyway.
    read_ = read;
    runNext();
}

HistoryColumns HistoryRunner::readWithTexts(qint64 from, qint64 to, QString* failure)
{
    return worker_.readWithTexts(storePath_, clock_(), from, to, failure);
}

void HistoryRunner::runNext()
{
    if (worker_.hasJob() || (merges_.empty() && !read_))
        return;
    // The exchange empties merges_ as it fills the task, so no report is merged twice.
    HistoryTask task{storePath_, clock_(), std::exchange(merges_, {}), std::nullopt};
    std::optional<quint64> serial;
    if (read_) {
        task.read = read_->range;
        // Travels with the result, so the receiver can tell which read it answers; empty for a
        // task of merges alone.
        serial = read_->serial;
        read_.reset();
    }
    worker_.start(std::move(task), [this, serial](HistoryTaskResult result) {
        emit taskDone(HistoryArrival{std::move(result), serial});
        runNext();
    });
}

} // namespace kp
