/*
 * Turns a report's points and their summary into the small object a status bar reads. Both
 * statusJson and errorStatusJson build it through one helper, so the same four keys are present
 * with or without a value. statusLine then writes such an object as compact JSON.
 */
#include "app/statusjson.h"

#include "report/stormscale.h"

#include <QJsonDocument>
#include <cmath>

namespace kp {
namespace {

constexpr double kHighestK = 9;
const QString kTextKey = QStringLiteral("text");
const QString kTooltipKey = QStringLiteral("tooltip");
const QString kClassKey = QStringLiteral("class");
const QString kPercentageKey = QStringLiteral("percentage");
const QString kStaleClass = QStringLiteral("stale");
const QString kErrorClass = QStringLiteral("error");
const QString kNoValueText = QStringLiteral("Kp ?");

// The level's class: its name in lower case ("quiet", "active", "g1" ... "g5").
QString levelClass(StormLevel level)
{
    return stormLevelName(level).toLower();
}

QJsonObject status(const QString& text, const QString& tooltip, const QString& cssClass, int percentage)
{
    return {{kTextKey, text}, {kTooltipKey, tooltip}, {kClassKey, cssClass}, {kPercentageKey, percentage}};
}

} // namespace

QJsonObject statusJson(const Summary& summary, const std::vector<KIndexPoint>& points)
{
    const std::optional<std::size_t> latest = latestKnownIndex(points);
    if (!latest)
        return status(kNoValueText, summary.plainText(), kErrorClass, 0);
    const double value = points[*latest].y;
    // Staleness outranks the level: an old value at G3 gets "stale" rather than "g3", while its
    // text and percentage still show the value.
    const QString cssClass = summary.stale.isEmpty() ? levelClass(stormLevel(value)) : kStaleClass;
    QString text = QStringLiteral("Kp ") + thirdsText(value);
    if (!summary.nowShort.isEmpty())
        text += QLatin1Char(' ') + summary.nowShort;
    // Rounded, not cut: 4.67 / 9 * 100 is 51.9 and gives 52, where the cast alone would give 51.
    return status(text, summary.plainText(), cssClass, int(std::lround(value / kHighestK * 100)));
}

QJsonObject errorStatusJson(const QString& reason)
{
    return status(kNoValueText, reason, kErrorClass, 0);
}

QByteArray statusLine(const QJsonObject& status)
{
    return QJsonDocument(status).toJson(QJsonDocument::Compact);
}

} // namespace kp
