// Reading NOAA's one-minute estimated planetary K index (planetary_k_index_1m.json): an array of
// objects {time_tag, kp_index, estimated_kp, kp}, about six hours of rows a minute apart, as served
// since 2026. The estimate is `estimated_kp` (0 to 9, in thirds written with two decimals); a row
// whose estimate is null or out of range is a gap, a row without a readable time tag is passed
// over. The rows are taken by their time, not by their place in the file (oldest first as served,
// but nothing depends on it); of two rows with one time the later in the file counts. The estimate
// runs for the current three-hour UTC interval and starts again at each boundary, so the newest
// row can be far below the one before it. A file that is not such an array, or in which no row has
// an estimate, is refused with the reason.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <vector>

namespace kp {

// Largest file of the now sources taken (the solar-wind files are about 1.5 MB).
inline constexpr qsizetype kMaxNowSourceSize = 8 * 1024 * 1024;

struct NowcastPoint
{
    QDateTime time; // UTC
    double value = 0;

    bool operator==(const NowcastPoint&) const = default;
};

struct NowcastContent
{
    std::vector<NowcastPoint> points; // every estimate, in time order
    QString failure;                  // why the file cannot be read; empty when it was

    bool read() const { return failure.isEmpty(); }
    // The newest estimate in the file; null when there is none.
    const NowcastPoint* newest() const { return points.empty() ? nullptr : &points.back(); }
};

// The newest of the estimates (in time order) dated at or before `now`: one dated after now is not
// trusted and does not hide the newest one before it. Null when there is none.
const NowcastPoint* newestBy(const std::vector<NowcastPoint>& points, const QDateTime& now);

NowcastContent readNowcast(QByteArrayView bytes);

// Whether downloaded bytes may replace the copy: empty when they read, else the reason.
QString checkNowcast(const QByteArray& bytes);

} // namespace kp
