#include "platform/formatsettings.h"

namespace kp {
namespace {

// The first character of a date or time format that is neither a field letter nor quoted text.
QChar firstSeparator(const QString& format, QChar fallback)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

} // namespace

FormatSettings FormatSettings::fromLocale(const QLocale& locale)
{
    FormatSettings fs;
    const QString decimal = locale.decimalPoint();
    fs.decimalSeparator = decimal.isEmpty() ? QLatin1Char('.') : decimal.front();
    const QString group = locale.groupSeparator();
    fs.thousandSeparator = group.isEmpty() ? QChar() : group.front();
    fs.timeSeparator = firstSeparator(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    return fs;
}

} // namespace kp
