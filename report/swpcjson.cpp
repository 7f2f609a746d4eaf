/*
 * Parses a downloaded JSON product into rows and picks checked values out of single fields.
 * readSwpcRows comes first: it either leaves failure empty, which means at least one object is
 * among the rows, or gives a reason fit to show. The rows are passed on unfiltered, so a caller
 * can still meet entries that are not objects. swpcTime and swpcNumber then judge one value at a
 * time and answer nullopt, so one bad value does not cost the rest of the file.
 */
#include "report/swpcjson.h"

#include "report/refusedcontent.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <cmath>

namespace kp {
namespace {

// "2026-09-06T17:56:04", "2026-09-06T17:56", "2026-09-06T17:56:04.000", with an optional "Z".
const QRegularExpression
    kTimeTag(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.\d{1,6})?)?Z?$)"));

} // namespace

SwpcRows readSwpcRows(QByteArrayView bytes, const QString& kind)
{
    SwpcRows result;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError) {
        // Blank bytes fail to parse as well, so they are told apart here to give the plainer
        // reason.
        result.failure = bytes.trimmed().isEmpty()
                             ? QStringLiteral("the %1 file is empty").arg(kind)
                             : QStringLiteral("the %1 file is not JSON: %2").arg(kind, firstWords(bytes));
        return result;
    }
    if (!document.isArray()) {
        result.failure = QStringLiteral("the %1 file is not a list of rows").arg(kind);
        return result;
    }
    result.rows = document.array();
    bool arrays = false;
    // The first object settles it: the array is accepted whole, whatever else it holds. Only an
    // array without an object reaches the reasons below.
    for (const QJsonValue& row : std::as_const(result.rows)) {
        if (row.isObject())
            return result;
        arrays = arrays || row.isArray();
    }
    if (arrays)
        result.failure = QStringLiteral("the %1 file has the old shape (rows as lists of strings), "
                                        "which NOAA no longer serves")
                             .arg(kind);
    else
        result.failure = QStringLiteral("the %1 file holds no rows").arg(kind);
    return result;
}

std::optional<QDateTime> swpcTime(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QRegularExpressionMatch match = kTimeTag.match(value.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // Group 6 is empty when the tag has no seconds, which then count as 0. A fraction is matched
    // but not captured, so 17:56:04.900 becomes 17:56:04.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).isEmpty() ? 0 : match.captured(6).toInt());
    // The pattern checks digits only, so month 13 or hour 24 gets this far and is refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

std::optional<double> swpcNumber(const QJsonObject& row, const QString& field, double lowest, double highest)
{
    const QJsonValue value = row.value(field);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number < lowest || number > highest)
        return std::nullopt;
    return number;
}

bool anyRowHas(const QJsonArray& rows, const QString& field)
{
    for (const QJsonValue& row : rows) {
        if (row.isObject() && row.toObject().contains(field))
            return true;
    }
    return false;
}

} // namespace kp
