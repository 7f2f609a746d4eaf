// The state at a glance: when the report was issued, the latest known planetary K value in the
// thirds notation of space-weather people ("5-", "5o", "5+") with its moment and its level on
// NOAA's geomagnetic storm scale, whether that value is stale, and the highest level the forecast
// shown after it reaches. Pure functions: the report's issue time, the points, the forecast points, the
// clock and the format settings are inputs; the window only shows the result.
#pragma once

#include "platform/formatsettings.h"
#include "report/report.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace kp {

// The newest value is stale when its interval ended more than this long ago. A report that comes
// on time never looks stale (its newest interval ended 30 minutes before it was issued, 3 h 30 min
// before the next issue); one that missed an issue does from 6 hours after that end.
constexpr qint64 kStaleAfterSeconds = 6 * 3600;

// Index of the last point whose value is known (not NaN); nullopt when there is none.
std::optional<std::size_t> latestKnownIndex(const std::vector<KIndexPoint>& points);

// "The newest value is 2 days old." when the interval that starts at `newest` ended more than
// kStaleAfterSeconds before `now` (its age counts from the interval's end: the value for 12-15 UTC
// is 3 hours old at 18:00; whole hours below one day, whole days from one day on); empty otherwise.
QString staleText(const QDateTime& newest, const QDateTime& now);

// What the summary line says, in parts, so the window can style each one.
struct Summary
{
    QString issued;        // "Issued 01.11.23 15:30 UTC"; empty when the report gives no time
    QString latest;        // "Latest Kp 5- at 01.11.23 12:00 UTC", or that the report holds none
    QString level;         // "G1 minor storm"; empty when there is no known value
    QColor levelColor;     // the level's colour (invalid when there is no level)
    QString stale;         // the staleness warning; empty when the newest value is fresh
    QString forecast;      // the forecast part (see ForecastSummary); empty when no forecast is shown
    QColor forecastColor;  // its level's colour from G1 on (invalid below)
    QString alert;         // the alert shown here when no notification service took it; else empty
    QString forecastAlert; // the same for the forecast's alert
    QString watch;         // when the next check is ("next check 18:35 UTC"); empty when none is due
    QString history;       // what a longer range on the chart adds: the Kp record's credit when its
                           // values are shown, or that nothing is stored (app/shownhistory.h)

    // One line per part, the empty ones left out.
    QString plainText() const;
};

// What the summary says about the forecast shown: "Forecast: up to Kp 6- (G2 moderate storm) on
// 16.12.26" (the highest forecast value in thirds, its level, and the UTC day it is first
// reached), in the level's colour when that is G1 or higher; "Forecast: quiet" when the highest
// level is quiet (Kp 3+ or less). Empty text when no forecast value is shown.
struct ForecastSummary
{
    QString text;
    QColor color; // invalid below G1
};

// `forecast`: the points shown after the report (app/forecastpoints.h, shownForecast); gaps count
// for nothing.
ForecastSummary forecastSummary(const std::vector<KIndexPoint>& forecast);

// `issued`: the report's issue time, when it gives one; `forecast`: the forecast points shown after
// the report, if any (the summary's forecast part).
Summary buildSummary(const std::optional<QDateTime>& issued, const std::vector<KIndexPoint>& points,
                     const QDateTime& now, const FormatSettings& fs,
                     const std::vector<KIndexPoint>& forecast = {});

// The watch part: "next check 18:35 UTC" (the locale's time separator), or "checking now" while a
// check runs; empty for an invalid `due` when none runs.
QString watchText(const QDateTime& due, bool checking, const FormatSettings& fs);

// The notice's line after a failed check: "\nNext try at 18:45 UTC."
QString nextTryLine(const QDateTime& due, const FormatSettings& fs);

// The alert part: "Alert: Geomagnetic storm G2 (Kp 6-)".
QString alertLineText(const QString& alertSummary);

// What the summary line says before any report is loaded.
QString idleSummaryText();

// The notice's line about the issue time of the copy shown, to append to it: a line feed, then
// "The copy's report was issued 01.11.23 15:30 UTC."; empty when the copy gives no issue time.
QString copyIssueLine(const std::optional<QDateTime>& issued, const FormatSettings& fs);

} // namespace kp
