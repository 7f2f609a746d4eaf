#include "report/issuetime.h"

#include "report/datewords.h"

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
    return issueMoment(words[kIssuedYearWord - 1], words[kIssuedMonthWord - 1], words[kIssuedDayWord - 1],
                       words[kIssuedTimeWord - 1], words[kIssuedZoneWord - 1]);
}

} // namespace kp
