// What NOAA SWPC's JSON products share (the one-minute estimated Kp, the real-time solar wind):
// the document must be an array of objects (the shape served since 2026; the older arrays of
// strings, an HTML page or anything else is refused with a reason), time tags are UTC written
// without a zone ("2026-09-06T17:56:04"; seconds optional), and a number is a value only when it
// is a finite JSON number within the field's range (null is a gap, a fill such as -9999 is no
// value). Pure functions over bytes; the readers of report/nowcast.h and report/solarwind.h use them.
#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace kp {

// The rows of a product: its objects, or why there are none to read. `kind` names the product in
// the reason ("estimated Kp", "solar wind").
struct SwpcRows
{
    QJsonArray rows; // the array as served; only its objects are rows
    QString failure; // empty when the bytes are an array with at least one object
};
SwpcRows readSwpcRows(QByteArrayView bytes, const QString& kind);

// A time tag as NOAA writes it: "YYYY-MM-DDTHH:MM[:SS[.fff]]", UTC, without a zone (a trailing "Z"
// is taken too); nullopt for anything else.
std::optional<QDateTime> swpcTime(const QJsonValue& value);

// The field's value when it is a number within [lowest, highest]; nullopt for null, a missing
// field, a string, or a number outside (a fill value).
std::optional<double> swpcNumber(const QJsonObject& row, const QString& field, double lowest, double highest);

// Whether any row has the field at all (null counts: the field is there).
bool anyRowHas(const QJsonArray& rows, const QString& field);

} // namespace kp
