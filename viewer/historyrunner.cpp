#include "viewer/historyrunner.h"

#include <utility>

namespace kp {

HistoryRunner::HistoryRunner(QString storePath, Clock clock, FormatSettings format, QObject* parent)
    : QObject(parent), storePath_(std::move(storePath)), clock_(std::move(clock)), format_(format)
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

void HistoryRunner::runNext()
{
    if (job_.hasJob() || (merges_.empty() && !read_))
        return;
    HistoryTask task{storePath_, clock_(), format_, std::exchange(merges_, {}), std::nullopt};
    std::optional<quint64> serial;
    if (read_) {
        task.read = read_->range;
        serial = read_->serial;
        read_.reset();
    }
    job_.start([task = std::move(task)](const CancelToken*) { return runHistoryTask(task); },
               [this, serial](HistoryTaskResult result) {
                   emit taskDone(HistoryArrival{std::move(result), serial});
                   runNext();
               });
}

} // namespace kp
