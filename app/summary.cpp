/*
 * Puts a report into words. buildSummary picks the newest known value and takes level, colour and
 * age from that one point, while the forecast's peak is worked out separately. It fills only those
 * parts and the issue time; the estimate, alert, watch and history parts stay empty until set
 * elsewhere. Summary::plainText then joins whatever is filled, and the remaining functions word
 * single lines.
 */
#include "app/summary.h"

#include "app/valueage.h"
#include "report/momenttext.h"
#include "report/stormscale.h"

#include <algorithm>
#include <cmath>

namespace kp {
namespace {

constexpr qint64 kSecondsPerHour = 3600;
constexpr qint64 kSecondsPerDay = 24 * kSecondsPerHour;

} // namespace

// Walks back from the end, so the points must be in time order for the result to be the latest.
// NaN marks an unknown value: 3, 4, NaN gives index 1. `i` stays one above the index because an
// unsigned counter cannot go below zero; an empty list gives nullopt.
std::optional<std::size_t> latestKnownIndex(const std::vector<KIndexPoint>& points)
{
    for (std::size_t i = points.size(); i > 0; --i) {
        if (!std::isnan(points[i - 1].y))
            return i - 1;
    }
    return std::nullopt;
}

QString staleText(const QDateTime& newest, const QDateTime& now)
{
    if (!newest.isValid() || !now.isValid())
        return QString();
    const qint64 age = valueAgeSeconds(newest, now);
    // An age of exactly kStaleAfterSeconds still counts as fresh.
    if (age <= kStaleAfterSeconds)
        return QString();
    const bool inDays = age >= kSecondsPerDay;
    // Integer division drops the remainder: 47 hours count as 1 day, 49 hours as 2 days.
    const qint64 count = inDays ? age / kSecondsPerDay : age / kSecondsPerHour;
    const QString unit = inDays ? (count == 1 ? QStringLiteral("day") : QStringLiteral("days"))
                                : (count == 1 ? QStringLiteral("hour") : QStringLiteral("hours"));
    return QStringLiteral("The newest value is %1 %2 old.").arg(count).arg(unit);
}

QString Summary::plainText() const
{
    QStringList lines;
    // The order here is the order of the lines. Pointers let the level be recognised by its
    // address, so another part with the same words gets no prefix.
    for (const QString* part : {&issued, &latest, &level, &stale, &now, &forecast, &alert, &nowAlert,
                                &forecastAlert, &watch, &history}) {
        if (!part->isEmpty())
            lines << (part == &level ? QStringLiteral("Level: ") + level : *part);
    }
    return lines.join(QLatin1Char('\n'));
}

ForecastSummary forecastSummary(const std::vector<KIndexPoint>& forecast)
{
    const KIndexPoint* highest = nullptr;
    for (const KIndexPoint& point : forecast) {
        // Strictly greater, so among equal peaks the first in the list gives the day.
        if (!std::isnan(point.y) && (!highest || point.y > highest->y))
            highest = &point;
    }
    if (!highest)
        return {};
    const StormLevel level = stormLevel(highest->y);
    if (level == StormLevel::Quiet)
        return {QStringLiteral("Forecast: quiet"), QColor()};
    // The moment is turned to UTC before its day is taken: 01:00 at UTC+2 belongs to the day
    // before.
    const QString text =
        QStringLiteral("Forecast: up to Kp %1 (%2) on %3")
            .arg(thirdsText(highest->y), stormLevelText(level), dayText(highest->moment.toUTC().date()));
    // Below G1 the colour is left invalid, which stands for no colour of its own.
    return {text, level >= StormLevel::G1 ? stormLevelColor(level) : QColor()};
}

Summary buildSummary(const std::optional<QDateTime>& issued, const std::vector<KIndexPoint>& points,
                     const QDateTime& now, const FormatSettings& fs, const std::vector<KIndexPoint>& forecast)
{
    Summary summary;
    // Done before the search for a value, so a report without one still shows its forecast and
    // issue time.
    const ForecastSummary forecastPart = forecastSummary(forecast);
    summary.forecast = forecastPart.text;
    summary.forecastColor = forecastPart.color;
    if (issued)
        summary.issued = QStringLiteral("Issued ") + utcMomentText(*issued, fs);
    const std::optional<std::size_t> latest = latestKnownIndex(points);
    if (!latest) {
        summary.latest = QStringLiteral("The report holds no planetary K value.");
        return summary;
    }
    const KIndexPoint& point = points[*latest];
    summary.latest = QStringLiteral("Latest Kp ") + thirdsText(point.y);
    // Without a valid moment the value stands alone, and staleText gives nothing for it either.
    if (point.moment.isValid())
        summary.latest += QStringLiteral(" at ") + utcMomentText(point.moment, fs);
    const StormLevel level = stormLevel(point.y);
    summary.level = stormLevelText(level);
    summary.levelColor = stormLevelColor(level);
    summary.stale = staleText(point.moment, now);
    return summary;
}

QString watchText(const QDateTime& due, bool checking, const FormatSettings& fs)
{
    // A running check comes first, whatever `due` holds.
    if (checking)
        return QStringLiteral("checking now");
    if (!due.isValid())
        return QString();
    return QStringLiteral("next check ") + utcClockText(due, fs);
}

QString nextTryLine(const QDateTime& due, const FormatSettings& fs)
{
    // Begins with a line break because it is meant to follow other text.
    return QStringLiteral("\nNext try at %1.").arg(utcClockText(due, fs));
}

QString alertLineText(const QString& alertSummary)
{
    return QStringLiteral("Alert: ") + alertSummary;
}

QString idleSummaryText()
{
    return QStringLiteral("Press the button below or F5 to download the latest report and see "
                          "the current K-index and its storm level.");
}

QString copyIssueLine(const std::optional<QDateTime>& issued, const FormatSettings& fs)
{
    if (!issued)
        return QString();
    return QStringLiteral("\nThe copy's report was issued %1.").arg(utcMomentText(*issued, fs));
}

} // namespace kp
