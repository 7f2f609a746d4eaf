// The locale-dependent parts of number, date and time texts, read once from the user's locale.
// Every reader and formatter takes a FormatSettings explicitly, so tests can use any locale.
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

namespace kp {

struct FormatSettings
{
    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandSeparator = QLatin1Char(','); // a null QChar when the locale groups nothing
    QChar timeSeparator = QLatin1Char(':');

    static FormatSettings fromLocale(const QLocale& locale);
    static FormatSettings system() { return fromLocale(QLocale::system()); }
};

} // namespace kp
