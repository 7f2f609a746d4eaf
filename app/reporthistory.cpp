/*
 * Turns a loaded report into history values and merges them under the report's issue time, once
 * the load and the report's own check both accept it. A refused report never reaches the store's
 * merge.
 */
#include "app/reporthistory.h"

#include "app/summary.h"
#include "report/issuetime.h"
#include "report/reportcheck.h"

namespace kp {

std::vector<HistoryValue> reportHistoryValues(const std::vector<KIndexPoint>& points)
{
    std::vector<HistoryValue> values;
    values.reserve(points.size());
    for (const KIndexPoint& point : points)
        values.push_back({point.moment.toSecsSinceEpoch(), point.y, point.text, HistorySource::Report});
    return values;
}

MergeResult mergeReportIntoHistory(HistoryStore& store, const LoadedReport& loaded)
{
    const std::vector<KIndexPoint>& points = loaded.content.points;
    // The check the download's copy passes: a whole report names its issue time.
    const std::optional<QDateTime> issued = reportIssueTime(loaded.bytes);
    // The issue time is tested here because the merge below dereferences it.
    if (!loaded.whole() || !latestKnownIndex(points) || !checkReport(loaded.bytes, store.now()).isEmpty() ||
        !issued) {
        // Reported as success, so callers don't take a skipped report for a failed merge.
        MergeResult nothing;
        nothing.ok = true;
        return nothing;
    }
    return store.merge(reportHistoryValues(points), issued->toSecsSinceEpoch());
}

} // namespace kp
