#include "report/momenttext.h"

#include <QTime>

namespace kp {

namespace {

// Appends a number below 100 in two digits.
void appendTwoDigits(QString& text, int value)
{
    text.append(QLatin1Char(char('0' + value / 10))).append(QLatin1Char(char('0' + value % 10)));
}

} // namespace

void appendDayText(QString& text, const QDate& date)
{
    appendTwoDigits(text, date.day());
    text.append(QLatin1Char('.'));
    appendTwoDigits(text, date.month());
    text.append(QLatin1Char('.'));
    appendTwoDigits(text, date.year() % 100);
}

QString dayText(const QDate& date)
{
    QString text;
    text.reserve(8);
    appendDayText(text, date);
    return text;
}

void appendMomentText(QString& text, const QDate& date, int hour, int minute, const FormatSettings& fs)
{
    appendDayText(text, date);
    text.append(QLatin1Char(' '));
    appendTwoDigits(text, hour);
    text.append(fs.timeSeparator);
    appendTwoDigits(text, minute);
}

QString momentText(const QDateTime& moment, const FormatSettings& fs)
{
    QString text;
    text.reserve(14);
    appendMomentText(text, moment.date(), moment.time().hour(), moment.time().minute(), fs);
    return text;
}

QString utcMomentText(const QDateTime& moment, const FormatSettings& fs)
{
    return momentText(moment.toUTC(), fs) + QStringLiteral(" UTC");
}

} // namespace kp
