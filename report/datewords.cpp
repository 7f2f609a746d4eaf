/*
 * Reads the words of an issue time into a UTC moment. issueMoment converts each word with the
 * helpers, which return -1 for a bad word, and then lets QDate and QTime judge whether the numbers
 * form a real date and time.
 */
#include "report/datewords.h"

namespace kp {
namespace {

constexpr const char* kMonthNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr qsizetype kYearDigits = 4;
constexpr qsizetype kDayDigits = 2;
constexpr qsizetype kClockDigits = 4; // "hhmm"

} // namespace

int monthNumber(QStringView word)
{
    for (int i = 0; i < 12; ++i) {
        // The whole word must match in any letter case: "Sep" gives 9, while "Sept" gives -1.
        if (word.compare(QLatin1String(kMonthNames[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return -1;
}

bool allDigits(QStringView word)
{
    if (word.isEmpty())
        return false;
    for (const QChar c : word) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

int digitsValue(QStringView word, qsizetype maxDigits)
{
    // The length limit also keeps the sum below within an int, provided callers pass a small
    // maxDigits. Shorter words are accepted, so a day may be "5".
    if (!allDigits(word) || word.size() > maxDigits)
        return -1;
    int value = 0;
    for (const QChar c : word)
        value = value * 10 + (c.unicode() - '0');
    return value;
}

std::optional<QDateTime> issueMoment(QStringView year, QStringView month, QStringView day, QStringView hhmm,
                                     QStringView zone)
{
    // The clock's length is tested here because digitsValue would let "930" through. The zone must
    // be in capitals.
    if (hhmm.size() != kClockDigits || (zone != u"UT" && zone != u"UTC"))
        return std::nullopt;
    const int y = digitsValue(year, kYearDigits);
    const int m = monthNumber(month);
    const int d = digitsValue(day, kDayDigits);
    const int clock = digitsValue(hhmm, kClockDigits);
    // Year 0 is refused together with the -1 of an unreadable year; a day of 0 is left to QDate.
    if (y < 1 || m < 0 || d < 0 || clock < 0)
        return std::nullopt;
    const QDate date(y, m, d);
    // "0230" is 230, which splits into hour 2 and minute 30; "2400" gives hour 24, which QTime
    // rejects.
    const QTime time(clock / 100, clock % 100);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

} // namespace kp
