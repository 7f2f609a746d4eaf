/*
 * Turns report bytes and K points into the texts and colours of the summary. buildSummary runs the
 * steps: it reads the issue time from the tag line, picks the last point with a value and words
 * that value. Notation, class and storm level start from the same whole count of thirds, so they
 * agree at the borders. The current time is an argument and matters to the staleness text alone.
 * Parts that cannot be given stay empty, and plainText and richText leave those out.
 */
#include "viewer/summary.h"

#include <algorithm>
#include <cmath>

namespace kp {
namespace {

constexpr QByteArrayView kIssuedTag = ":Issued:";
// ":Issued: 1530 UT 01 Nov 2023": the words after the tag.
constexpr int kIssuedTimeWord = 1;
constexpr int kIssuedZoneWord = 2;
constexpr int kIssuedDayWord = 3;
constexpr int kIssuedMonthWord = 4;
constexpr int kIssuedYearWord = 5;
// Bounds the text that is converted and split when no line feed follows the tag.
constexpr qsizetype kMaxIssuedLineLength = 200; // a real line has some 30 characters
constexpr const char* kMonthNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};

constexpr int kThirdsPerClass = 3;
constexpr double kLargestCounted = 1e6; // larger values (only in damaged reports) count as this
constexpr int kHighestClass = 9;
constexpr qint64 kSecondsPerHour = 3600;
constexpr qint64 kSecondsPerDay = 24 * kSecondsPerHour;

// Warning style of the staleness line: the notice's colours, bold.
constexpr const char* kStaleBackground = "#fff3c4";
constexpr const char* kStaleForeground = "#7a2000";

// Level colours: each has a contrast of at least 4.5 : 1 on the panel's light grey.
const QColor kLevelColors[] = {
    QColor(0x1b, 0x6e, 0x20), // quiet: green
    QColor(0x5e, 0x5e, 0x00), // active: olive
    QColor(0x8a, 0x55, 0x00), // G1: dark yellow
    QColor(0xa3, 0x45, 0x00), // G2: orange
    QColor(0xb8, 0x2c, 0x00), // G3: orange red
    QColor(0xc0, 0x00, 0x10), // G4: red
    QColor(0x7e, 0x00, 0x3a), // G5: dark crimson
};

// A value rounded to the nearest third, counted in thirds.
long long thirds(double value)
{
    // NaN has to leave first: std::clamp would hand it on, and llround gives no defined result for
    // it.
    if (std::isnan(value))
        return 0;
    // 4.67 gives 14.01 and so 14 thirds. The clamp keeps the count within 3,000,000 either way, so
    // a class made from it fits an int.
    return std::llround(std::clamp(value, -kLargestCounted, kLargestCounted) * kThirdsPerClass);
}

// Digits only, as a number; -1 when the word is empty, not all digits or too long.
int digitsValue(QStringView word, qsizetype maxDigits)
{
    // The length limit also rules out overflow below: the callers allow four digits at most, so
    // 9999 is the largest result.
    if (word.isEmpty() || word.size() > maxDigits)
        return -1;
    int value = 0;
    for (const QChar c : word) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

int monthNumber(QStringView word)
{
    for (int i = 0; i < 12; ++i) {
        // The whole word must match: "NOV" gives 11, while "November" matches nothing and ends in
        // -1.
        if (word.compare(QLatin1String(kMonthNames[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return -1;
}

// The first line that starts with the tag, without the tag; nullopt when there is none.
std::optional<QByteArrayView> issuedLine(QByteArrayView bytes)
{
    qsizetype at = 0;
    while ((at = bytes.indexOf(kIssuedTag, at)) >= 0) {
        // A tag counts only at the start of the bytes or right after a line feed; the search goes
        // on behind one found inside a line.
        if (at == 0 || bytes[at - 1] == '\n') {
            const qsizetype start = at + kIssuedTag.size();
            qsizetype end = bytes.indexOf('\n', start);
            if (end < 0)
                end = bytes.size();
            return bytes.sliced(start, std::min(end - start, kMaxIssuedLineLength));
        }
        at += kIssuedTag.size();
    }
    return std::nullopt;
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

std::optional<QDateTime> reportIssueTime(QByteArrayView bytes)
{
    const std::optional<QByteArrayView> line = issuedLine(bytes);
    if (!line)
        return std::nullopt;
    // Words between any white space, a carriage return at the end included.
    const QStringList words =
        QString::fromLatin1(*line).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The year is the last word needed, so this one check covers the five lookups below; further
    // words are ignored.
    if (words.size() < kIssuedYearWord)
        return std::nullopt;
    const QString& time = words[kIssuedTimeWord - 1];
    const QString& zone = words[kIssuedZoneWord - 1];
    // Exactly four characters, so that dividing by 100 splits hours from minutes: "1530" gives 15
    // and 30, while "930" is refused.
    if (time.size() != 4 || (zone != QLatin1String("UT") && zone != QLatin1String("UTC")))
        return std::nullopt;
    const int hhmm = digitsValue(time, 4);
    const int day = digitsValue(words[kIssuedDayWord - 1], 2);
    const int month = monthNumber(words[kIssuedMonthWord - 1]);
    const int year = digitsValue(words[kIssuedYearWord - 1], 4);
    if (hhmm < 0 || day < 0 || month < 0 || year < 1)
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime clock(hhmm / 100, hhmm % 100);
    // Numbers that passed the digit checks but name no real moment end here, such as 30 Feb, day 0
    // or a time of 1260.
    if (!date.isValid() || !clock.isValid())
        return std::nullopt;
    return QDateTime(date, clock, Qt::UTC);
}

int kIndexClass(double value)
{
    // The class is the nearest whole number to the value in thirds: n thirds are class
    // floor((n + 1) / 3), and the remainder -1, 0 or +1 is the "-", "o" or "+".
    const long long n = thirds(value);
    // 4.67 is 14 thirds, 15 / 3 = 5; 5.33 is 16, 17 / 3 = 5.67, floored to 5. Integer division
    // would cut towards zero and give wrong classes below zero: -2 thirds must be class -1, not 0.
    return int(std::floor(double(n + 1) / kThirdsPerClass));
}

QString thirdsText(double value)
{
    // Without this check NaN would count as 0 thirds and read "0o".
    if (std::isnan(value))
        return QString();
    const int level = kIndexClass(value);
    // 4.67 leaves 14 - 15 = -1, so "5-"; 5.33 leaves 16 - 15 = +1, so "5+".
    const long long remainder = thirds(value) - static_cast<long long>(level) * kThirdsPerClass;
    const QChar mark = remainder < 0 ? QLatin1Char('-') : remainder > 0 ? QLatin1Char('+') : QLatin1Char('o');
    return QString::number(level) + mark;
}

StormLevel stormLevel(double value)
{
    const int level = kIndexClass(value);
    // Negative values end here too, and so does NaN, as it counts as 0.
    if (level <= 3)
        return StormLevel::Quiet;
    if (level == 4)
        return StormLevel::Active;
    if (level == 5)
        return StormLevel::G1;
    if (level == 6)
        return StormLevel::G2;
    if (level == 7)
        return StormLevel::G3;
    // 9- is still G4; only a full 9 reaches G5.
    if (thirds(value) < static_cast<long long>(kHighestClass) * kThirdsPerClass)
        return StormLevel::G4;
    // 8.67 is 26 thirds, class 9 but short of 27, and has returned above; 27 thirds and everything
    // larger arrive here.
    return StormLevel::G5;
}

QString stormLevelText(StormLevel level)
{
    // There is no default case, so a compiler can warn when a level is added without its text.
    switch (level) {
    case StormLevel::Quiet:
        return QStringLiteral("quiet");
    case StormLevel::Active:
        return QStringLiteral("active");
    case StormLevel::G1:
        return QStringLiteral("G1 minor storm");
    case StormLevel::G2:
        return QStringLiteral("G2 moderate storm");
    case StormLevel::G3:
        return QStringLiteral("G3 strong storm");
    case StormLevel::G4:
        return QStringLiteral("G4 severe storm");
    case StormLevel::G5:
        return QStringLiteral("G5 extreme storm");
    }
    return QString();
}

QColor stormLevelColor(StormLevel level)
{
    // The enumerator is the index, so the table needs one colour per level in the order of
    // StormLevel.
    return kLevelColors[static_cast<int>(level)];
}

QString utcMomentText(const QDateTime& moment, const FormatSettings& fs)
{
    // Converted before it is taken apart, because the date can change as well: 00:30 on 2 Nov at
    // UTC+1 is 23:30 on 1 Nov.
    const QDateTime utc = moment.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    return twoDigits(date.day()) + QLatin1Char('.') + twoDigits(date.month()) + QLatin1Char('.') +
           twoDigits(date.year() % 100) + QLatin1Char(' ') + twoDigits(time.hour()) + fs.timeSeparator +
           twoDigits(time.minute()) + QStringLiteral(" UTC");
}

std::optional<std::size_t> latestKnownIndex(const std::vector<KIndexPoint>& points)
{
    // The index is unsigned, so it runs from size down to 1 and is used less one; an empty vector
    // skips the loop. Last means last in the vector: the points must be in time order for it to be
    // the newest.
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
    const qint64 age = newest.secsTo(now);
    // Exactly six hours still counts as fresh, and a value later than now has a negative age and
    // gives no warning either.
    if (age <= kStaleAfterSeconds)
        return QString();
    const bool inDays = age >= kSecondsPerDay;
    // The remainder is dropped: 47 hours read as "1 day", and 6 hours 59 minutes as "6 hours".
    const qint64 count = inDays ? age / kSecondsPerDay : age / kSecondsPerHour;
    const QString unit = inDays ? (count == 1 ? QStringLiteral("day") : QStringLiteral("days"))
                                : (count == 1 ? QStringLiteral("hour") : QStringLiteral("hours"));
    return QStringLiteral("The newest value is %1 %2 old.").arg(count).arg(unit);
}

QString Summary::plainText() const
{
    QStringList lines;
    // Pointers, so that the address tells which part is the level, the one stored without its
    // label.
    for (const QString* part : {&issued, &latest, &level, &stale}) {
        if (!part->isEmpty())
            lines << (part == &level ? QStringLiteral("Level: ") + level : *part);
    }
    return lines.join(QLatin1Char('\n'));
}

QString Summary::richText() const
{
    QString html;
    if (!issued.isEmpty())
        html += QStringLiteral("<div>%1</div>").arg(escaped(issued));
    if (!latest.isEmpty())
        html += QStringLiteral("<div>%1</div>").arg(escaped(latest));
    if (!level.isEmpty()) {
        // Both values go into one arg() call, which fills the places in a single pass; a "%1" or
        // "%2" inside the text is left as it is.
        html += QStringLiteral("<div>Level: <b style=\"color:%1\">%2</b></div>")
                    .arg(levelColor.name(), escaped(level));
    }
    if (!stale.isEmpty()) {
        html += QStringLiteral("<div style=\"background-color:%1; color:%2\"><b>%3</b></div>")
                    .arg(QLatin1String(kStaleBackground), QLatin1String(kStaleForeground), escaped(stale));
    }
    return html;
}

Summary buildSummary(QByteArrayView reportBytes, const std::vector<KIndexPoint>& points, const QDateTime& now,
                     const FormatSettings& fs)
{
    Summary summary;
    if (const std::optional<QDateTime> issued = reportIssueTime(reportBytes))
        summary.issued = QStringLiteral("Issued ") + utcMomentText(*issued, fs);
    const std::optional<std::size_t> latest = latestKnownIndex(points);
    // The issue line is kept here, while level and staleness stay empty and the colour invalid.
    if (!latest) {
        summary.latest = QStringLiteral("The report holds no planetary K value.");
        return summary;
    }
    const KIndexPoint& point = points[*latest];
    summary.latest = QStringLiteral("Latest Kp ") + thirdsText(point.y);
    if (point.moment.isValid())
        summary.latest += QStringLiteral(" at ") + utcMomentText(point.moment, fs);
    const StormLevel level = stormLevel(point.y);
    summary.level = stormLevelText(level);
    summary.levelColor = stormLevelColor(level);
    // A point without a valid moment gives an empty text here, hence no warning.
    summary.stale = staleText(point.moment, now);
    return summary;
}

QString idleSummaryText()
{
    return QStringLiteral("Press the button below or F5 to download the latest report and see "
                          "the current K-index and its storm level.");
}

QString copyIssueLine(QByteArrayView bytes, const FormatSettings& fs)
{
    const std::optional<QDateTime> issued = reportIssueTime(bytes);
    if (!issued)
        return QString();
    return QStringLiteral("\nThe copy's report was issued %1.").arg(utcMomentText(*issued, fs));
}

} // namespace kp
