/*
 * Writes dates and clock times by appending fixed two-digit groups to a string the caller owns.
 * The functions that return a string wrap the appending ones, so a day looks the same with or
 * without its time; only the clock-only text is put together separately.
 */
#include "report/momenttext.h"

#include <QTime>

namespace kp {

namespace {

// "dd.mm.yyyy hh:nn"
constexpr qsizetype kLongestMomentText = 16;

// Appends a number below 100 in two digits.
void appendTwoDigits(QString& text, int value)
{
    // Holds for 0 to 99 only: 7 gives "07", while 100 or a negative number would give characters
    // that are no digits.
    text.append(QLatin1Char(char('0' + value / 10))).append(QLatin1Char(char('0' + value % 10)));
}

} // namespace

void appendDayText(QString& text, const QDate& date, YearDigits year)
{
    appendTwoDigits(text, date.day());
    text.append(QLatin1Char('.'));
    appendTwoDigits(text, date.month());
    text.append(QLatin1Char('.'));
    // 2026 is written as 20 (2026 / 100 % 100) and then 26.
    if (year == YearDigits::Four)
        appendTwoDigits(text, date.year() / 100 % 100);
    appendTwoDigits(text, date.year() % 100);
}

QString dayText(const QDate& date)
{
    QString text;
    text.reserve(8);
    appendDayText(text, date);
    return text;
}

void appendMomentText(QString& text, const QDate& date, int hour, int minute, const FormatSettings& fs,
                      YearDigits year)
{
    appendDayText(text, date, year);
    text.append(QLatin1Char(' '));
    appendTwoDigits(text, hour);
    text.append(fs.timeSeparator);
    appendTwoDigits(text, minute);
}

QString momentText(const QDateTime& moment, const FormatSettings& fs, YearDigits year)
{
    QString text;
    text.reserve(kLongestMomentText);
    appendMomentText(text, moment.date(), moment.time().hour(), moment.time().minute(), fs, year);
    return text;
}

QString utcMomentText(const QDateTime& moment, const FormatSettings& fs)
{
    // Converted before the date is taken, since the day can change too: 00:30 on 2 March at UTC+1
    // is 23:30 on 1 March.
    return momentText(moment.toUTC(), fs) + QStringLiteral(" UTC");
}

QString utcClockText(const QDateTime& moment, const FormatSettings& fs)
{
    const QTime time = moment.toUTC().time();
    return QStringLiteral("%1%2%3 UTC")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(fs.timeSeparator)
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace kp
