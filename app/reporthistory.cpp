#include "app/reporthistory.h"

#include "app/summary.h"
#include "report/issuetime.h"

namespace kp {

std::vector<HistoryValue> reportHistoryValues(const std::vector<KIndexPoint>& points)
{
    std::vector<HistoryValue> values;
    values.reserve(points.size());
    for (const KIndexPoint& point : points)
        values.push_back({point.moment.toSecsSinceEpoch(), point.y, point.text, HistorySource::Report});
    return values;
}

std::optional<qint64> reportIssueSeconds(QByteArrayView bytes, const std::vector<KIndexPoint>& points)
{
    if (const std::optional<QDateTime> issued = reportIssueTime(bytes))
        return issued->toSecsSinceEpoch();
    if (const std::optional<std::size_t> newest = latestKnownIndex(points))
        return points[*newest].moment.toSecsSinceEpoch() + kHistoryStepSeconds;
    return std::nullopt;
}

MergeResult mergeReportIntoHistory(HistoryStore& store, const LoadedReport& loaded)
{
    const std::vector<KIndexPoint>& points = loaded.content.points;
    const std::optional<qint64> issued = reportIssueSeconds(loaded.bytes, points);
    if (!loaded.read || !issued || !latestKnownIndex(points)) {
        MergeResult nothing;
        nothing.ok = true;
        return nothing;
    }
    return store.merge(reportHistoryValues(points), *issued);
}

} // namespace kp
