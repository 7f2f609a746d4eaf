#include "app/historytask.h"

#include "app/downloadnotice.h"
#include "app/reporthistory.h"
#include "store/historystore.h"

namespace kp {

HistoryTaskResult runHistoryTask(HistoryStore& store, const HistoryTask& task)
{
    HistoryTaskResult result;
    for (const LoadedReport& loaded : task.merges) {
        const MergeResult merged = mergeReportIntoHistory(store, loaded);
        if (!merged.ok)
            result.failures << withFullStop(QStringLiteral("The report was not kept in the history: ") +
                                            merged.failure);
    }
    if (!task.read)
        return result;
    const HistorySpanAsked span = historyRangeSpan(*task.read, task.now);
    QString failure;
    // The chart's read needs no texts: it reads the packed columns.
    HistoryColumns columns = store.read(span.from, span.to, HistoryStore::Texts::Skip, &failure);
    if (!failure.isEmpty()) {
        result.failures << withFullStop(QStringLiteral("The history could not be shown: ") + failure);
        return result;
    }
    result.shown = shownHistory(*task.read, std::move(columns));
    // A range without a value says what the history holds instead.
    if (result.shown->columns.empty())
        result.shown->held = store.span();
    return result;
}

} // namespace kp
