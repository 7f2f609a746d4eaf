/*
 * Picks the latest magnetic field and plasma values out of solar wind JSON. The field and plasma
 * readers share one template, readNewest, and differ in the pair of field rules they pass it. The
 * two check functions test the size first, then run the same reader and return its failure text,
 * so a body passes the check exactly when it is within the size cap and its reader reports no
 * failure.
 */
#include "report/solarwind.h"

#include "report/nowcast.h"
#include "report/swpcjson.h"

#include <array>

namespace kp {
namespace {

const QString kKind = QStringLiteral("solar wind");
const QString kTimeField = QStringLiteral("time_tag");
const QString kActiveField = QStringLiteral("active");

// A field read and the values it may take; anything outside is a fill, not a measurement.
struct FieldRule
{
    const char* name;
    double lowest;
    double highest;
};
constexpr FieldRule kBz{"bz_gsm", -500, 500};            // nT; the strongest storms stay within ±100
constexpr FieldRule kBt{"bt", 0, 500};                   // nT
constexpr FieldRule kSpeed{"proton_speed", 1, 5000};     // km/s; fast streams reach about 2,500
constexpr FieldRule kDensity{"proton_density", 0, 1000}; // per cm³

// values[i] belongs to the i-th rule passed to readNewest, and stays unset when no active row gave
// that field a usable number.
template <std::size_t N> struct Newest
{
    std::array<TimedValue, N> values;
    QString failure;
};

// The newest value of each field among the active rows, each by its own time.
template <std::size_t N> Newest<N> readNewest(QByteArrayView bytes, const std::array<FieldRule, N>& fields)
{
    Newest<N> result;
    const SwpcRows rows = readSwpcRows(bytes, kKind);
    if (!rows.failure.isEmpty()) {
        result.failure = rows.failure;
        return result;
    }
    // A field name absent from all rows is a failure, while a field that is present but holds no
    // usable number just leaves its value unset.
    for (const FieldRule& field : fields) {
        if (!anyRowHas(rows.rows, QLatin1String(field.name))) {
            result.failure =
                QStringLiteral("no row of the %1 file has \"%2\"").arg(kKind, QLatin1String(field.name));
            return result;
        }
    }
    bool active = false;
    for (const QJsonValue& value : rows.rows) {
        const QJsonObject row = value.toObject();
        // A missing flag, or one that is not the JSON boolean true, skips the row.
        if (row.value(kActiveField) != QJsonValue(true))
            continue;
        const std::optional<QDateTime> time = swpcTime(row.value(kTimeField));
        if (!time)
            continue;
        active = true;
        for (std::size_t i = 0; i < N; ++i) {
            TimedValue& newest = result.values[i];
            // Rows may come in any order; on equal times the earlier row in the file wins. With
            // bz_gsm -4 at 12:03 and a fill at 12:04, Bz stays -4 at 12:03 while Bt can still move
            // on to 12:04.
            if (newest.known() && newest.time >= *time)
                continue;
            if (const std::optional<double> number =
                    swpcNumber(row, QLatin1String(fields[i].name), fields[i].lowest, fields[i].highest))
                newest = {*number, *time};
        }
    }
    if (!active)
        result.failure = QStringLiteral("no row of the %1 file is from the active spacecraft").arg(kKind);
    return result;
}

QString sizeFailure(const QByteArray& bytes)
{
    // A body of exactly the cap passes.
    if (bytes.size() > kMaxNowSourceSize)
        return QStringLiteral("the server sent more than %1 MiB").arg(kMaxNowSourceSize / (1024 * 1024));
    return {};
}

} // namespace

SolarWindField readSolarWindField(QByteArrayView bytes)
{
    const Newest<2> newest = readNewest<2>(bytes, {kBz, kBt});
    // The order of the rules above must match the order of the result's members.
    return {newest.values[0], newest.values[1], newest.failure};
}

SolarWindPlasma readSolarWindPlasma(QByteArrayView bytes)
{
    const Newest<2> newest = readNewest<2>(bytes, {kSpeed, kDensity});
    return {newest.values[0], newest.values[1], newest.failure};
}

QString checkSolarWindField(const QByteArray& bytes)
{
    if (QString failure = sizeFailure(bytes); !failure.isEmpty())
        return failure;
    return readSolarWindField(bytes).failure;
}

QString checkSolarWindPlasma(const QByteArray& bytes)
{
    if (QString failure = sizeFailure(bytes); !failure.isEmpty())
        return failure;
    return readSolarWindPlasma(bytes).failure;
}

} // namespace kp
