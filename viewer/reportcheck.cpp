#include "viewer/reportcheck.h"

#include "viewer/report.h"
#include "viewer/wordat.h"

#include <QByteArrayView>

namespace kp {

namespace {

constexpr int kYearWord = 1;
constexpr int kMonthWord = 2;
constexpr int kDayWord = 3;
// How much of the refused content a reason shows.
constexpr qsizetype kShownLength = 60;
// How much of the content is looked at for the words shown.
constexpr qsizetype kShownScan = 4096;

// The first words of `bytes`, blanks and line ends collapsed, control characters shown as '?',
// cut to kShownLength characters with "..." after.
QString firstWords(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes.left(kShownScan)).simplified();
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
            c = QLatin1Char('?');
    }
    if (text.size() > kShownLength)
        return text.left(kShownLength).trimmed() + QStringLiteral("...");
    return text;
}

bool isDataLine(QByteArrayView line, int currentYear)
{
    const QString text = QString::fromLatin1(line);
    return reportDate(WordAt(kYearWord, text), WordAt(kMonthWord, text), WordAt(kDayWord, text), currentYear)
        .has_value();
}

QString notAReport(const QString& what)
{
    return QStringLiteral("the server sent something that is not a report: %1").arg(what);
}

} // namespace

QString checkReport(const QByteArray& bytes, int currentYear)
{
    if (bytes.size() > kMaxReportSize)
        return QStringLiteral("the server sent more than %1 MiB").arg(kMaxReportSize / (1024 * 1024));
    if (bytes.isEmpty())
        return notAReport(QStringLiteral("it is empty"));
    bool marked = false;
    for (QByteArrayView rest(bytes); !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!marked)
            marked = line.contains(kReportMarker);
        else if (isDataLine(line, currentYear))
            return {};
    }
    const QString shown = firstWords(bytes);
    return notAReport(shown.isEmpty() ? QStringLiteral("only blanks") : shown);
}

} // namespace kp
