/*
 * Reads the Kp record line by line into intervals and judges whether the whole may be used. Each
 * line is split into fields and checked alone; the scan then collects the intervals and notes the
 * first refused line and the first one out of order. The check works on the content of such a
 * scan, and the issue time is taken from the newest interval that has a value.
 */
#include "report/record.h"

#include "report/aheadofnow.h"
#include "report/lines.h"
#include "report/refusedcontent.h"

#include <QDate>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace kp {

namespace {

constexpr char kCommentStart = '#';
constexpr int kFieldCount = 10;
constexpr int kYearDigits = 4;
constexpr int kMaxMonthOrDayDigits = 2;
constexpr int kMaxApDigits = 4;
constexpr int kLastStartHour = 21;
constexpr double kMidOffsetHours = 1.5;
// 1.5 hours as a part of a day: 0.0625.
constexpr double kMidOffsetDays = 1.5 / 24;
// How far the two day counts may stray from lying kMidOffsetDays apart (they are written with
// five decimals).
constexpr double kDayCountTolerance = 1e-4;
constexpr double kLowestKp = 0;
constexpr double kHighestKp = 9;
constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kSecondsPerHour = 3600;
// The Julian day QDate gives for 1 January 1970; subtracting it turns a date into days since then.
constexpr qint64 kJulianDayOf1970 = 2440588;
// Longest number text taken (a day count is some 12 characters).
constexpr qsizetype kMaxNumberLength = 32;

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
// What the check says downloaded bytes are not.
const QString kRecordKind = QStringLiteral("Kp record");

// The values are indexes into the split fields, so their order must be the order of the columns,
// and their number kFieldCount.
enum Field { Year, Month, Day, StartHour, MidHour, Days, MidDays, Kp, Ap, Definitive };

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Up to kFieldCount + 1 fields (one more tells that there are too many); the count found.
int splitFields(QByteArrayView line, std::array<QByteArrayView, kFieldCount + 1>& fields)
{
    int count = 0;
    qsizetype i = 0;
    const qsizetype n = line.size();
    // Stops once kFieldCount + 1 fields are stored, which is all the array holds: a line of 15
    // fields counts as 11.
    while (count <= kFieldCount) {
        while (i < n && isBlank(line[i]))
            ++i;
        if (i == n)
            break;
        const qsizetype start = i;
        while (i < n && !isBlank(line[i]))
            ++i;
        fields[count++] = line.sliced(start, i - start);
    }
    return count;
}

// Digits only, at most `maxDigits` of them.
std::optional<int> wholeNumber(QByteArrayView text, int maxDigits)
{
    // The length limit also keeps the sum below from overflowing: the callers allow four digits at
    // most, so 9999 is the largest value.
    if (text.isEmpty() || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A plain decimal: an optional "-", digits, and optionally "." and more digits.
std::optional<double> decimalNumber(QByteArrayView text)
{
    // The shape is checked by hand first because from_chars alone would also take "inf", "nan",
    // ".5" and "5.".
    if (text.isEmpty() || text.size() > kMaxNumberLength)
        return std::nullopt;
    qsizetype i = text.front() == '-' ? 1 : 0;
    const qsizetype integerStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i == integerStart)
        return std::nullopt;
    if (i < text.size()) {
        if (text[i] != '.')
            return std::nullopt;
        const qsizetype fractionStart = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        // No digit after the point ("2.") or anything left after the digits ("2.3x") refuses the
        // text.
        if (i == fractionStart || i != text.size())
            return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value + 0.0; // "-0.0" is 0
}

RecordLine refused(const QString& reason)
{
    RecordLine line;
    line.kind = RecordLineKind::Refused;
    line.reason = reason;
    return line;
}

} // namespace

// The checks run from left to right and the first that fails gives the reason, so later ones can
// rely on the fields before them. A comment needs its "#" as the very first character; after a
// blank it is read as a field.
RecordLine readRecordLine(QByteArrayView line)
{
    if (!line.isEmpty() && line.front() == kCommentStart)
        return {RecordLineKind::Comment, {}, {}};
    std::array<QByteArrayView, kFieldCount + 1> fields;
    const int count = splitFields(line, fields);
    if (count == 0)
        return {RecordLineKind::Blank, {}, {}};
    if (count != kFieldCount) {
        if (count > kFieldCount)
            return refused(QStringLiteral("it has more than %1 fields").arg(kFieldCount));
        const QString shape = count == 1 ? QStringLiteral("it has %1 field, not %2")
                                         : QStringLiteral("it has %1 fields, not %2");
        return refused(shape.arg(count).arg(kFieldCount));
    }

    // The year needs exactly four digits, while month and day may be written with one or two ("1"
    // or "01").
    const std::optional<int> year = fields[Year].size() == kYearDigits ? wholeNumber(fields[Year], kYearDigits)
                                                                        : std::nullopt;
    const std::optional<int> month = wholeNumber(fields[Month], kMaxMonthOrDayDigits);
    const std::optional<int> day = wholeNumber(fields[Day], kMaxMonthOrDayDigits);
    // An unreadable part gives the invalid QDate(), so one test refuses both bad digits and days
    // such as 30 February.
    const QDate date = year && month && day ? QDate(*year, *month, *day) : QDate();
    if (!date.isValid())
        return refused(QStringLiteral("its date is not a calendar date"));

    const std::optional<double> startHour = decimalNumber(fields[StartHour]);
    // In range before it is made a whole number: a double too large for an int is no hour.
    const bool hourInRange = startHour && *startHour >= 0 && *startHour <= kLastStartHour;
    const int hour = hourInRange ? int(*startHour) : -1;
    // The comparison refuses fractions (3.5 becomes 3, which differs) and the remainder refuses
    // whole hours between the starts (4 % 3 is 1).
    if (!hourInRange || *startHour != double(hour) || hour % kKpIntervalHours != 0)
        return refused(QStringLiteral("its hour is not the start of a three-hour interval"));
    const std::optional<double> midHour = decimalNumber(fields[MidHour]);
    // An exact comparison works here: the start is a whole number by now, and a small whole number
    // plus 1.5 has no rounding error in a double (21 gives 22.5).
    if (!midHour || *midHour != *startHour + kMidOffsetHours)
        return refused(QStringLiteral("its middle hour does not lie 1.5 hours after its start"));

    const std::optional<double> days = decimalNumber(fields[Days]);
    const std::optional<double> midDays = decimalNumber(fields[MidDays]);
    // Rounding to five decimals moves each count by up to 0.000005, so their difference by up to
    // 0.00001, well within the tolerance.
    if (!days || !midDays || std::abs(*midDays - *days - kMidOffsetDays) > kDayCountTolerance)
        return refused(QStringLiteral("its day counts do not lie 1.5 hours apart"));

    const std::optional<double> kp = decimalNumber(fields[Kp]);
    // There is no lower limit on purpose of the format: a negative number marks a missing value
    // and becomes NaN below.
    if (!kp || *kp > kHighestKp)
        return refused(QStringLiteral("its Kp is not a value of the K scale or a missing one"));
    const QByteArrayView apField = fields[Ap];
    // The ap is checked but not kept. One leading "-" is allowed; a "-" alone leaves an empty
    // text, which is refused.
    if (!wholeNumber(apField.startsWith('-') ? apField.sliced(1) : apField, kMaxApDigits))
        return refused(QStringLiteral("its ap is not a whole number"));
    const QByteArrayView flag = fields[Definitive];
    if (flag != "0" && flag != "1")
        return refused(QStringLiteral("its flag D is neither 0 nor 1"));

    RecordLine read;
    read.kind = RecordLineKind::Interval;
    RecordInterval& interval = read.interval;
    // Seconds since 1970 in UTC: 2 January 1970 at hour 3 gives 1 * 86400 + 3 * 3600 = 97200.
    interval.start = (date.toJulianDay() - kJulianDayOf1970) * kSecondsPerDay + hour * kSecondsPerHour;
    if (*kp >= kLowestKp) {
        interval.kp = *kp;
        interval.text = QString::fromLatin1(fields[Kp]);
    } else {
        interval.kp = kMissing;
    }
    interval.definitive = flag == "1";
    return read;
}

void scanRecord(QByteArrayView bytes, RecordContent& out)
{
    out = RecordContent();
    // About 75 bytes a line in the real file; a guess that saves most reallocations.
    out.intervals.reserve(std::size_t(bytes.size() / 80));
    qsizetype lineNumber = 0;
    Lines lines(bytes);
    while (const std::optional<QByteArrayView> text = lines.next()) {
        // Comments, blank and refused lines count too, so the number is the line's place in the
        // file. It starts at 1, which leaves 0 to mean that no line was noted.
        ++lineNumber;
        RecordLine line = readRecordLine(*text);
        if (line.kind == RecordLineKind::Refused) {
            // Every refused line is counted, but only the first has its number and reason kept.
            if (out.refusedLines++ == 0) {
                out.firstRefusedLine = lineNumber;
                out.firstRefusedReason = QStringLiteral("%1: %2").arg(line.reason, firstWords(*text));
            }
        } else if (line.kind == RecordLineKind::Interval) {
            // Equal starts count as out of order, so an interval given twice is caught. The
            // comparison is with the last interval accepted, passing over refused lines between.
            // The interval is stored all the same: the list is sure to rise only while
            // firstUnorderedLine is 0.
            if (out.firstUnorderedLine == 0 && !out.intervals.empty() &&
                line.interval.start <= out.intervals.back().start)
                out.firstUnorderedLine = lineNumber;
            out.intervals.push_back(std::move(line.interval));
        }
    }
}

// The content must come from a scan of these same bytes. The order of the checks matters: an empty
// list is refused before its last entry is read, and the time order is settled before that entry
// is taken as the newest.
QString checkRecord(const QByteArray& bytes, const RecordContent& content, const QDateTime& now)
{
    if (bytes.size() > kMaxRecordSize)
        return QStringLiteral("the server sent more than %1 MiB").arg(kMaxRecordSize / (1024 * 1024));
    if (content.intervals.empty())
        return refusedContentReason(bytes, kRecordKind);
    if (qsizetype(content.intervals.size()) < kMinRecordIntervals)
        return QStringLiteral("the Kp record is too short: %1 intervals, fewer than a year's")
            .arg(content.intervals.size());
    if (content.refusedLines > 0)
        return QStringLiteral("line %1 of the Kp record is damaged (%2)")
            .arg(content.firstRefusedLine)
            .arg(content.firstRefusedReason);
    if (content.firstUnorderedLine > 0)
        return QStringLiteral("line %1 of the Kp record is out of time order")
            .arg(content.firstUnorderedLine);
    // In time order: the last line is the newest.
    const QDateTime last = QDateTime::fromSecsSinceEpoch(content.intervals.back().start, Qt::UTC);
    if (tooFarAhead(last, now))
        return QStringLiteral("the Kp record runs past now: its last line is for %1")
            .arg(reasonMomentText(last));
    // The age runs from the start of the last interval. For a start still ahead of now, secsTo is
    // negative and the test passes.
    if (last.secsTo(now) > kMaxRecordAgeSeconds)
        return QStringLiteral("the Kp record is out of date: its last line is for %1, more than %2 days ago")
            .arg(reasonMomentText(last))
            .arg(kMaxRecordAgeSeconds / kSecondsPerDay);
    return {};
}

// The end of the last interval with a value, in seconds since 1970; nullopt when every value is
// missing. It searches from the back, so the intervals must be in time order. An interval that
// starts at 21:00 gives midnight of the next day.
std::optional<qint64> recordIssueTime(const RecordContent& content)
{
    for (auto it = content.intervals.rbegin(); it != content.intervals.rend(); ++it) {
        if (!std::isnan(it->kp))
            return it->start + kKpIntervalSeconds;
    }
    return std::nullopt;
}

} // namespace kp
