// The state at a glance: when the report was issued, the latest known planetary K value in the
// thirds notation of space-weather people ("5-", "5o", "5+") with its moment and its level on
// NOAA's geomagnetic storm scale, and whether that value is stale. Pure functions: the report
// bytes, the points, the clock and the format settings are inputs; the window only shows the result.
#pragma once

#include "platform/formatsettings.h"
#include "viewer/report.h"

#include <QByteArrayView>
#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace kp {

// The newest value is stale when it is more than this much older than now.
constexpr qint64 kStaleAfterSeconds = 6 * 3600;

// The moment in the report's ":Issued:" line (":Issued: 1530 UT 01 Nov 2023" is 2023-11-01 15:30
// UTC). nullopt when there is no such line or it does not hold a real moment; never throws.
std::optional<QDateTime> reportIssueTime(QByteArrayView bytes);

// A K value in thirds: the nearest third, written as its class and "-", "o" or "+"
// (4.67 -> "5-", 5.00 -> "5o", 5.33 -> "5+", 0.33 -> "0+", 8.67 -> "9-"). Empty for NaN.
QString thirdsText(double value);

// The class of a K value: the whole number its thirds notation starts with (4.67, 5 and 5.33 are 5).
// Meant for known values; NaN counts as 0.
int kIndexClass(double value);

// NOAA's geomagnetic storm scale, by class: 3 and below quiet, 4 active, 5 G1 ... 8 and 9- G4, 9o G5.
enum class StormLevel { Quiet, Active, G1, G2, G3, G4, G5 };

StormLevel stormLevel(double value);

// "quiet", "active", "G1 minor storm", "G2 moderate storm", "G3 strong storm",
// "G4 severe storm", "G5 extreme storm".
QString stormLevelText(StormLevel level);

// The level's text colour, dark enough to read on the window's light grey panel.
QColor stormLevelColor(StormLevel level);

// A moment as "dd.mm.yy hh:nn UTC" (the point labels' pattern, the locale's time separator),
// written in UTC whatever the moment's own time spec.
QString utcMomentText(const QDateTime& moment, const FormatSettings& fs);

// Index of the last point whose value is known (not NaN); nullopt when there is none.
std::optional<std::size_t> latestKnownIndex(const std::vector<KIndexPoint>& points);

// "The newest value is 2 days old." when `newest` lies more than kStaleAfterSeconds before `now`
// (whole hours below one day, whole days from one day on); empty otherwise.
QString staleText(const QDateTime& newest, const QDateTime& now);

// What the summary line says, in parts, so the window can style each one.
struct Summary
{
    QString issued;    // "Issued 01.11.23 15:30 UTC"; empty when the report gives no time
    QString latest;    // "Latest Kp 5- at 01.11.23 12:00 UTC", or that the report holds none
    QString level;     // "G1 minor storm"; empty when there is no known value
    QColor levelColor; // the level's colour (invalid when there is no level)
    QString stale;     // the staleness warning; empty when the newest value is fresh

    // One line per part, the empty ones left out.
    QString plainText() const;
    // The same as rich text: the level in its colour, the staleness in a warning style.
    QString richText() const;
};

Summary buildSummary(QByteArrayView reportBytes, const std::vector<KIndexPoint>& points, const QDateTime& now,
                     const FormatSettings& fs);

// What the summary line says before any report is loaded.
QString idleSummaryText();

// The notice's line about the issue time of the copy shown, from its bytes, to append to it: a
// line feed, then "The copy's report was issued 01.11.23 15:30 UTC."; empty when the copy gives
// no issue time.
QString copyIssueLine(QByteArrayView bytes, const FormatSettings& fs);

} // namespace kp
