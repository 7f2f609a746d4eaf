#include "report/issuetime.h"

#include <QStringList>
#include <algorithm>

namespace kp {
namespace {

constexpr QByteArrayView kIssuedTag = ":Issued:";
// ":Issued: 1530 UT 01 Nov 2023": the words after the tag.
constexpr int kIssuedTimeWord = 1;
constexpr int kIssuedZoneWord = 2;
constexpr int kIssuedDayWord = 3;
constexpr int kIssuedMonthWord = 4;
constexpr int kIssuedYearWord = 5;
constexpr qsizetype kMaxIssuedLineLength = 200; // a real line has some 30 characters
constexpr const char* kMonthNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};

// Digits only, as a number; -1 when the word is empty, not all digits or too long.
int digitsValue(QStringView word, qsizetype maxDigits)
{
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

// The first line that starts with the tag, without the tag; nullopt when there is none.
std::optional<QByteArrayView> issuedLine(QByteArrayView bytes)
{
    qsizetype at = 0;
    while ((at = bytes.indexOf(kIssuedTag, at)) >= 0) {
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

} // namespace

int monthNumber(QStringView word)
{
    for (int i = 0; i < 12; ++i) {
        if (word.compare(QLatin1String(kMonthNames[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return -1;
}

std::optional<QDateTime> reportIssueTime(QByteArrayView bytes)
{
    const std::optional<QByteArrayView> line = issuedLine(bytes);
    if (!line)
        return std::nullopt;
    // Words between any white space, a carriage return at the end included.
    const QStringList words =
        QString::fromLatin1(*line).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < kIssuedYearWord)
        return std::nullopt;
    const QString& time = words[kIssuedTimeWord - 1];
    const QString& zone = words[kIssuedZoneWord - 1];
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
    if (!date.isValid() || !clock.isValid())
        return std::nullopt;
    return QDateTime(date, clock, Qt::UTC);
}

} // namespace kp
