#include "report/forecast.h"

#include "report/aheadofnow.h"
#include "report/datewords.h"
#include "report/refusedcontent.h"
#include "report/report.h"

#include <QStringList>
#include <QTime>
#include <array>
#include <cmath>
#include <limits>

namespace kp {
namespace {

constexpr QByteArrayView kIssuedTag = ":Issued:";
constexpr QLatin1StringView kTitle("NOAA Kp index forecast");
// ":Issued: 2026 Dec 14 2205 UTC": the words after the tag.
constexpr int kIssuedWords = 5;
constexpr int kIssuedYearWord = 0;
constexpr int kIssuedMonthWord = 1;
constexpr int kIssuedDayWord = 2;
constexpr int kIssuedTimeWord = 3;
constexpr int kIssuedZoneWord = 4;
// "Dec 15    Dec 16    Dec 17": a month and a day per forecast day.
constexpr int kWordsPerHeaderDay = 2;
// "00-03UT": start hour, "-", end hour, "UT".
constexpr qsizetype kIntervalLabelLength = 7;
constexpr int kHoursPerDay = 24;
// The days must start this close to the issue day (a real forecast starts on the day after).
constexpr qint64 kMaxDaysFromIssue = 7;
// A value's text is kept up to this many characters, with kCutMark after a longer one (only a
// damaged file has such words; they are gaps anyway).
constexpr qsizetype kMaxValueText = 16;
constexpr QLatin1StringView kCutMark("...");
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
const QString kForecastKind = QStringLiteral("forecast");

// Where the reading is.
enum class Part { BeforeTable, Days, Rows, AfterTable };

// What a line is, by the one rule below.
enum class Line { Blank, Issue, Title, Days, Row, TableEnd, Other };

bool isBlank(QByteArrayView line)
{
    for (const char c : line) {
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    }
    return true;
}

QStringList wordsOf(QByteArrayView line)
{
    return QString::fromLatin1(line).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The interval a row's first word names ("00-03UT" is 0, "21-00UT" is 7), or -1.
int intervalOf(QStringView word)
{
    if (word.size() != kIntervalLabelLength || word[2] != QLatin1Char('-') || !word.endsWith(u"UT"))
        return -1;
    const int from = digitsValue(word.first(2), 2);
    const int to = digitsValue(word.sliced(3, 2), 2);
    if (from < 0 || to < 0 || from % kKpIntervalHours != 0 || from >= kHoursPerDay ||
        to != (from + kKpIntervalHours) % kHoursPerDay)
        return -1;
    return from / kKpIntervalHours;
}

// The interval a row names by its first word, or -1. The whole first word: a label that runs on
// ("12-15UTX") names none.
int rowInterval(const QStringList& words)
{
    return words.isEmpty() ? -1 : intervalOf(words.front());
}

int rowInterval(QByteArrayView line)
{
    return rowInterval(wordsOf(line));
}

// The one rule: what a line is, from the line, whether it ends with a line feed, the part of the
// file the reading is in, and whether the issue line was seen.
Line lineKind(QByteArrayView line, bool terminated, Part part, bool issueSeen)
{
    if (isBlank(line))
        return Line::Blank;
    switch (part) {
    case Part::Days:
        return Line::Days;
    case Part::Rows:
        return terminated && rowInterval(line) >= 0 ? Line::Row : Line::TableEnd;
    case Part::BeforeTable:
        if (QString::fromLatin1(line).trimmed().startsWith(kTitle, Qt::CaseInsensitive))
            return Line::Title;
        break;
    case Part::AfterTable:
        break;
    }
    return !issueSeen && line.startsWith(kIssuedTag) ? Line::Issue : Line::Other;
}

// ":Issued: 2026 Dec 14 2205 UTC" as a moment; nullopt when it is not one.
std::optional<QDateTime> issueTime(QByteArrayView line)
{
    const QStringList words = wordsOf(line.sliced(kIssuedTag.size()));
    if (words.size() < kIssuedWords)
        return std::nullopt;
    return issueMoment(words[kIssuedYearWord], words[kIssuedMonthWord], words[kIssuedDayWord],
                       words[kIssuedTimeWord], words[kIssuedZoneWord]);
}

// A day of the header before its year is known.
struct MonthDay
{
    int month;
    int day;
};

// "Dec 15    Dec 16    Dec 17" as three month-days; empty when the line is not that.
std::vector<MonthDay> headerDays(QByteArrayView line)
{
    const QStringList words = wordsOf(line);
    if (words.size() != kForecastDays * kWordsPerHeaderDay)
        return {};
    std::vector<MonthDay> days;
    for (int d = 0; d < kForecastDays; ++d) {
        const int month = monthNumber(words[d * kWordsPerHeaderDay]);
        const int day = digitsValue(words[d * kWordsPerHeaderDay + 1], 2);
        if (month < 0 || day < 1)
            return {};
        days.push_back({month, day});
    }
    return days;
}

// The day of the year that puts it nearest the issue day, of the issue year or the one before or
// after; nullopt when it is no day in any of them.
std::optional<QDate> nearestDate(const MonthDay& monthDay, const QDate& issued)
{
    std::optional<QDate> best;
    for (int year = issued.year() - 1; year <= issued.year() + 1; ++year) {
        const QDate date(year, monthDay.month, monthDay.day);
        if (date.isValid() && (!best || std::abs(issued.daysTo(date)) < std::abs(issued.daysTo(*best))))
            best = date;
    }
    return best;
}

// The header's days with their years: three days in a row starting near the issue day, or none.
std::vector<QDate> datedDays(const std::vector<MonthDay>& header, const QDate& issued)
{
    std::vector<QDate> days;
    for (const MonthDay& monthDay : header) {
        const std::optional<QDate> date = nearestDate(monthDay, issued);
        if (!date || (!days.empty() && days.back().daysTo(*date) != 1))
            return {};
        days.push_back(*date);
    }
    if (days.size() != std::size_t(kForecastDays) ||
        std::abs(issued.daysTo(days.front())) > kMaxDaysFromIssue)
        return {};
    return days;
}

bool isStormTag(QStringView word)
{
    return word.size() == 4 && word.startsWith(u"(G") && word.endsWith(u")") && word[2].isDigit();
}

// A value word without a storm tag run into it ("5.33(G1)").
QStringView withoutTag(QStringView word)
{
    return word.size() > 4 && isStormTag(word.last(4)) ? word.chopped(4) : word;
}

QString shownValueText(QStringView word)
{
    return word.size() > kMaxValueText ? word.first(kMaxValueText).toString() + kCutMark : word.toString();
}

// One interval's values, as a row gave them.
struct RowValues
{
    int rows = 0; // how many rows named the interval
    std::array<double, kForecastDays> values{kGap, kGap, kGap};
    std::array<QString, kForecastDays> texts;
};

// Reads a row's values into its interval: three values, storm tags left out; any other count
// leaves the interval's values gaps, as does a second row for the same interval.
void readRow(QByteArrayView line, std::array<RowValues, kForecastIntervals>& rows)
{
    const QStringList words = wordsOf(line);
    const int interval = rowInterval(words);
    if (interval < 0)
        return; // not a row (the one rule keeps such lines out)
    RowValues& row = rows[std::size_t(interval)];
    const int named = row.rows + 1;
    row = RowValues();
    row.rows = named;
    if (named > 1)
        return;
    std::vector<QStringView> values;
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (!isStormTag(words[i]))
            values.push_back(withoutTag(words[i]));
    }
    if (values.size() != std::size_t(kForecastDays))
        return;
    for (int d = 0; d < kForecastDays; ++d) {
        row.values[std::size_t(d)] = kIndexValue(values[std::size_t(d)]);
        row.texts[std::size_t(d)] = shownValueText(values[std::size_t(d)]);
    }
}

} // namespace

bool ForecastContent::readsAsForecast() const
{
    if (!issued || days.size() != std::size_t(kForecastDays) || points.size() != std::size_t(kForecastPoints))
        return false;
    for (const ForecastPoint& point : points) {
        if (std::isnan(point.value))
            return false;
    }
    return true;
}

ForecastContent readForecast(QByteArrayView bytes)
{
    ForecastContent content;
    std::vector<MonthDay> header;
    std::array<RowValues, kForecastIntervals> rows;
    Part part = Part::BeforeTable;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        const bool terminated = end >= 0;
        if (!terminated)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);

        switch (lineKind(line, terminated, part, content.issued.has_value())) {
        case Line::Issue:
            content.issued = issueTime(line);
            break;
        case Line::Title:
            part = Part::Days;
            break;
        case Line::Days:
            header = headerDays(line);
            part = Part::Rows;
            break;
        case Line::Row:
            readRow(line, rows);
            break;
        case Line::TableEnd:
            part = Part::AfterTable;
            break;
        case Line::Blank:
        case Line::Other:
            break;
        }
    }

    if (content.issued && !header.empty())
        content.days = datedDays(header, content.issued->date());
    for (std::size_t d = 0; d < content.days.size(); ++d) {
        for (int i = 0; i < kForecastIntervals; ++i) {
            const RowValues& row = rows[std::size_t(i)];
            const QDateTime start(content.days[d], QTime(i * kKpIntervalHours, 0), Qt::UTC);
            content.points.push_back({start, row.values[d], row.texts[d]});
        }
    }
    return content;
}

QString checkForecast(const QByteArray& bytes, const QDateTime& now)
{
    if (bytes.size() > kMaxForecastSize)
        return QStringLiteral("the server sent more than %1 KiB").arg(kMaxForecastSize / 1024);
    const ForecastContent content = readForecast(bytes);
    if (!content.readsAsForecast())
        return refusedContentReason(bytes, kForecastKind);
    return issuedAheadReason(kForecastKind, content.issued, now);
}

} // namespace kp
