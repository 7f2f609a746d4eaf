#include "app/historytask.h"

#include "app/downloadnotice.h"
#include "app/reporthistory.h"
#include "store/historystore.h"

namespace kp {

HistoryTaskResult runHistoryTask(const HistoryTask& task)
{
    HistoryTaskResult result;
    const QDateTime now = task.now;
    HistoryStore store(task.storePath, [now] { return now; });
    result.storeNotice = store.notice();
    if (!store.isOpen())
        return result; // the notice says why
    for (const LoadedReport& loaded : task.merges) {
        const MergeResult merged = mergeReportIntoHistory(store, loaded);
        if (!merged.ok)
            result.failures << withFullStop(QStringLiteral("The report was not kept in the history: ") + merged.failure);
    }
    if (!task.read)
        return result;
    const HistorySpanAsked span = historyRangeSpan(*task.read, task.now);
    QString failure;
    HistoryColumns columns = store.read(span.from, span.to, HistoryStore::Texts::Read, &failure);
    if (!failure.isEmpty()) {
        result.failures << withFullStop(QStringLiteral("The history could not be shown: ") + failure);
        return result;
    }
    result.shown = shownHistory(*task.read, std::move(columns), task.formatSettings);
    return result;
}

} // namespace kp
