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

QString levelClass(StormLevel level)
{
    switch (level) {
    case StormLevel::Quiet:
        return QStringLiteral("quiet");
    case StormLevel::Active:
        return QStringLiteral("active");
    case StormLevel::G1:
        return QStringLiteral("g1");
    case StormLevel::G2:
        return QStringLiteral("g2");
    case StormLevel::G3:
        return QStringLiteral("g3");
    case StormLevel::G4:
        return QStringLiteral("g4");
    case StormLevel::G5:
        return QStringLiteral("g5");
    }
    return kErrorClass;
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
    const QString cssClass = summary.stale.isEmpty() ? levelClass(stormLevel(value)) : kStaleClass;
    return status(QStringLiteral("Kp ") + thirdsText(value), summary.plainText(), cssClass,
                  int(std::lround(value / kHighestK * 100)));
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
