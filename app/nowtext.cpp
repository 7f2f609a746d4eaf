/*
 * Writes the one-line summary of the estimated Kp and the solar wind, and picks the estimates that
 * continue the report on its chart. The summary first deals with having nothing to show and with
 * one failure common to all sources; otherwise it joins an estimate part and a wind part. The wind
 * part is put together from separate value texts, whose times are merged when they agree. Ages are
 * measured against the `now` passed in, so one call uses one moment throughout.
 */
#include "app/nowtext.h"

#include "app/earlyalert.h"
#include "app/forecastpoints.h"
#include "app/summary.h"
#include "app/valueage.h"
#include "report/momenttext.h"
#include "report/stormscale.h"

#include <QStringList>
#include <cmath>
#include <optional>

namespace kp {
namespace {

constexpr qint64 kSecondsPerMinute = 60;
constexpr qint64 kSecondsPerHour = 3600;
constexpr qint64 kSecondsPerDay = 24 * kSecondsPerHour;

struct Characters
{
    QString about; // before the estimate
    QString apart; // between the estimate and the solar wind
    QChar minus;
};

Characters characters(NowCharacters chars)
{
    if (chars == NowCharacters::Ascii)
        return {QStringLiteral("~"), QStringLiteral(", "), QLatin1Char('-')};
    // Written as escapes: the almost-equal sign, the middle dot and the true minus sign.
    return {QStringLiteral("\u2248 "), QStringLiteral(" \u00b7 "), QChar(0x2212)};
}

// "20:41 UTC", or "20:41 UTC, 25 min old" past kNowOldSeconds ("3 h old", "2 days old").
QString timeText(const QDateTime& time, const QDateTime& now, const FormatSettings& fs)
{
    QString text = utcClockText(time, fs);
    const qint64 age = time.secsTo(now);
    // A time ahead of `now` has a negative age and also returns here, with no age given.
    if (age <= kNowOldSeconds)
        return text;
    if (age < kSecondsPerHour)
        return text + QStringLiteral(", %1 min old").arg(age / kSecondsPerMinute);
    if (age < kSecondsPerDay)
        return text + QStringLiteral(", %1 h old").arg(age / kSecondsPerHour);
    // Whole units are cut, not rounded: 47 hours is still "1 day old".
    const qint64 days = age / kSecondsPerDay;
    return text + QStringLiteral(", %1 %2 old")
                      .arg(days)
                      .arg(days == 1 ? QStringLiteral("day") : QStringLiteral("days"));
}

// A number with at most one decimal, whole ones without ("-12", "-0.3"), the given minus sign.
QString numberText(double value, int decimals, const FormatSettings& fs, QChar minus)
{
    // The sign is dropped here and put back at the end, so that the caller's minus character can
    // be used.
    QString text = QString::number(std::abs(value), 'f', decimals);
    // Only a fraction may lose its zeros; without this test "10" would shrink to "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // Must follow the trimming, which looks for a plain dot.
    text.replace(QLatin1Char('.'), fs.decimalSeparator);
    // Trimming has made any rounded zero exactly "0", so -0.04 at one decimal gives "0" and not a
    // negative zero.
    const bool zero = text == QLatin1String("0");
    return value < 0 && !zero ? minus + text : text;
}

// One solar-wind value: its text when known, "<what> unavailable (<why>)" when its file does not
// read, "<what> unknown" when it reads without the value.
struct WindPart
{
    QString text;
    QDateTime time; // invalid when not known
};

// The caller formats `known` beforehand, but it is used only when the value is known. The other
// two cases return no time, which keeps them out of the merging of times.
template <class Content>
WindPart windPart(const NowSourceRead<Content>& source, const TimedValue& value, const QString& what,
                  const QString& known)
{
    if (!source.content.read())
        return {QStringLiteral("%1 unavailable (%2)").arg(what, source.content.failure), {}};
    if (!value.known())
        return {what + QStringLiteral(" unknown"), {}};
    return {known, value.time};
}

QString solarWindText(const NowReading& reading, const QDateTime& now, const FormatSettings& fs,
                      const Characters& c)
{
    std::vector<WindPart> parts;
    if (reading.plasma.shown()) {
        const TimedValue& speed = reading.plasma.content.speed;
        parts.push_back(windPart(reading.plasma, speed, QStringLiteral("speed"),
                                 QStringLiteral("%1 km/s").arg(std::lround(speed.value))));
    }
    if (reading.field.shown()) {
        const TimedValue& bz = reading.field.content.bz;
        parts.push_back(windPart(reading.field, bz, QStringLiteral("Bz"),
                                 QStringLiteral("Bz %1 nT").arg(numberText(bz.value, 1, fs, c.minus))));
    }
    // One time for all when the known values share their minute; else each its own.
    QDateTime shared;
    bool oneTime = true;
    for (const WindPart& part : parts) {
        if (!part.time.isValid())
            continue;
        // Drops the seconds, so values from 20:41:10 and 20:41:50 count as the same minute.
        const QDateTime minute = part.time.addSecs(-part.time.time().second());
        if (shared.isValid() && minute != shared)
            oneTime = false;
        // Keeps the latest minute seen, though it is printed only if all known values share it.
        if (!shared.isValid() || minute > shared)
            shared = minute;
    }
    QStringList texts;
    for (const WindPart& part : parts) {
        // With a speed from 20:41 and a Bz from 20:43 each carries its own time in brackets; a
        // part without a time is left bare.
        texts << (part.time.isValid() && !oneTime
                      ? QStringLiteral("%1 (%2)").arg(part.text, timeText(part.time, now, fs))
                      : part.text);
    }
    QString text = QStringLiteral("solar wind ") + texts.join(QStringLiteral(", "));
    // With no known value there is no shared time, and the line ends without one.
    if (oneTime && shared.isValid())
        text += QStringLiteral(" (%1)").arg(timeText(shared, now, fs));
    return text;
}

// The one reason when every source shown is unavailable for it (no network, say), so the line says
// it once instead of once a value; nullopt when any source reads or the reasons differ.
std::optional<QString> sharedFailure(const NowReading& reading)
{
    QStringList failures;
    const auto add = [&](bool shown, const QString& failure) {
        if (shown)
            failures << failure;
    };
    add(reading.nowcast.shown(), reading.nowcast.content.failure);
    add(reading.field.shown(), reading.field.content.failure);
    add(reading.plasma.shown(), reading.plasma.content.failure);
    // A single source keeps its own wording, which says what is unavailable. Comparing with the
    // first reason is enough: two alike and one different count 2 against a size of 3, so nothing
    // is shared.
    if (failures.size() < 2 || failures.front().isEmpty() ||
        failures.count(failures.front()) != failures.size())
        return std::nullopt;
    return failures.front();
}

} // namespace

NowSummaryLine nowLine(const NowReading& reading, const QDateTime& now, const FormatSettings& fs,
                       NowCharacters chars)
{
    NowSummaryLine line;
    if (!reading.shown())
        return line;
    // Here only the text is set; the estimate, its colour and the short text keep their defaults.
    if (const std::optional<QString> failure = sharedFailure(reading)) {
        line.text = QStringLiteral("Now: unavailable (%1)").arg(*failure);
        return line;
    }
    const Characters c = characters(chars);
    QStringList parts;
    if (reading.nowcast.shown()) {
        const NowcastContent& content = reading.nowcast.content;
        // The pointer is null when no estimate can be used as of `now`, and the branch below then
        // gives the reason.
        if (const NowcastPoint* newest = newestBy(content.points, now)) {
            line.estimate = QStringLiteral("Kp ") + c.about + estimateText(newest->value, fs);
            line.color = stormLevelColor(stormLevel(newest->value));
            parts << line.estimate + QStringLiteral(" (estimated, %1)").arg(timeText(newest->time, now, fs));
            const qint64 age = newest->time.secsTo(now);
            // The short text has no room for an age, so it is set only for a fresh estimate that
            // is not ahead of `now`. An old one still appears in the full line, with its age.
            if (age >= 0 && age <= kNowOldSeconds) {
                QString value = QString::number(newest->value, 'f', 1);
                value.replace(QLatin1Char('.'), fs.decimalSeparator);
                line.shortText = QStringLiteral("~") + value;
            }
        } else {
            // A file that reads can still yield no estimate, so the two cases need different
            // reasons.
            const QString reason = content.read() ? QStringLiteral("every estimate is dated after now")
                                                  : content.failure;
            parts << QStringLiteral("estimated Kp unavailable (%1)").arg(reason);
        }
    }
    // Speed and Bz form one part, present as soon as either source is shown.
    if (reading.field.shown() || reading.plasma.shown())
        parts << solarWindText(reading, now, fs, c);
    line.text = QStringLiteral("Now: ") + parts.join(c.apart);
    return line;
}

std::vector<KIndexPoint> estimatePoints(const std::vector<KIndexPoint>& report,
                                        const std::vector<NowcastPoint>& estimates, const QDateTime& now)
{
    std::vector<KIndexPoint> points;
    const std::optional<std::size_t> latest = latestKnownIndex(report);
    // The estimates start where the report's known values end; without such a value and a valid
    // time for it there is no start, and the result is empty.
    if (!latest || !report[*latest].moment.isValid())
        return points;
    const QDateTime from = intervalEnd(report[*latest].moment.toUTC());
    for (const NowcastPoint& estimate : estimates) {
        // Both ends are included: from an interval end of 18:00 to a `now` of 20:41, estimates at
        // exactly those times stay and one at 17:59 goes, its time being covered by the report.
        if (estimate.time < from || estimate.time > now)
            continue;
        // An estimate with no position on the report's chart is left out, and the rest still go
        // in.
        const std::optional<double> x = reportChartX(report, estimate.time);
        if (!x)
            continue;
        KIndexPoint point;
        point.x = *x;
        point.y = estimate.value;
        point.moment = estimate.time;
        points.push_back(point);
    }
    return points;
}

} // namespace kp
