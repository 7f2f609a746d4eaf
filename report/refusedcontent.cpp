#include "report/refusedcontent.h"

namespace kp {
namespace {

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

} // namespace

QString refusedContentReason(const QByteArray& bytes, const QString& kind)
{
    const QString start = QStringLiteral("the server sent something that is not a %1: ").arg(kind);
    if (bytes.isEmpty())
        return start + QStringLiteral("it is empty");
    const QString shown = firstWords(bytes);
    return start + (shown.isEmpty() ? QStringLiteral("only blanks") : shown);
}

} // namespace kp
