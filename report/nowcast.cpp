/*
 * Turns the rows of estimated K values into a list with one point per time, in rising order, or
 * into a reason why there is none. Reading drops unusable rows, sorts, then removes repeated
 * times; the check runs the same reading and hands on its reason. The search for the newest point
 * up to a moment relies on that order.
 */
#include "report/nowcast.h"

#include "report/swpcjson.h"

#include <algorithm>

namespace kp {
namespace {

const QString kKind = QStringLiteral("estimated Kp");
const QString kTimeField = QStringLiteral("time_tag");
const QString kEstimateField = QStringLiteral("estimated_kp");
constexpr double kLowestK = 0;
constexpr double kHighestK = 9;

} // namespace

const NowcastPoint* newestBy(const std::vector<NowcastPoint>& points, const QDateTime& now)
{
    // A binary search, so the points must be sorted by time. With points at 12:00, 12:01 and 12:02
    // and now at 12:01:30, it stops at 12:02 and the one before, 12:01, is returned. The pointer
    // leads into the caller's vector and lasts only while that is unchanged.
    const auto past = std::partition_point(points.begin(), points.end(),
                                           [&](const NowcastPoint& p) { return p.time <= now; });
    return past == points.begin() ? nullptr : &*(past - 1);
}

NowcastContent readNowcast(QByteArrayView bytes)
{
    NowcastContent content;
    const SwpcRows rows = readSwpcRows(bytes, kKind);
    if (!rows.failure.isEmpty()) {
        content.failure = rows.failure;
        return content;
    }
    for (const QJsonValue& value : rows.rows) {
        const QJsonObject row = value.toObject();
        const std::optional<QDateTime> time = swpcTime(row.value(kTimeField));
        const std::optional<double> estimate = swpcNumber(row, kEstimateField, kLowestK, kHighestK);
        // A gap leaves no point behind; it shows only as a missing minute.
        if (time && estimate)
            content.points.push_back({*time, *estimate});
    }
    // By time; of equal times the later row (stable sort, then the last of each run).
    std::stable_sort(content.points.begin(), content.points.end(),
                     [](const NowcastPoint& a, const NowcastPoint& b) { return a.time < b.time; });
    std::vector<NowcastPoint> unique;
    for (const NowcastPoint& point : content.points) {
        if (!unique.empty() && unique.back().time == point.time)
            unique.back() = point;
        else
            unique.push_back(point);
    }
    content.points = std::move(unique);
    if (content.points.empty()) {
        content.failure = anyRowHas(rows.rows, kEstimateField)
                              ? QStringLiteral("no row of the %1 file has an estimate and a time").arg(kKind)
                              : QStringLiteral("no row of the %1 file has \"%2\"").arg(kKind, kEstimateField);
    }
    return content;
}

QString checkNowcast(const QByteArray& bytes)
{
    if (bytes.size() > kMaxNowSourceSize)
        return QStringLiteral("the server sent more than %1 MiB").arg(kMaxNowSourceSize / (1024 * 1024));
    return readNowcast(bytes).failure;
}

} // namespace kp
