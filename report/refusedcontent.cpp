#include "report/refusedcontent.h"

#include <algorithm>

namespace kp {
namespace {

// How much of the refused content a reason shows.
constexpr qsizetype kShownLength = 60;
// How much of the content is looked at for the words shown.
constexpr qsizetype kShownScan = 4096;

} // namespace

QString firstWords(QByteArrayView bytes)
{
    QString text = QString::fromUtf8(bytes.first(std::min(bytes.size(), kShownScan))).simplified();
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
            c = QLatin1Char('?');
    }
    if (text.size() > kShownLength)
        return text.left(kShownLength).trimmed() + QStringLiteral("...");
    return text;
}

QString refusedContentReason(const QByteArray& bytes, const QString& kind)
{
    const QString start = QStringLiteral("the server sent something that is not a %1: ").arg(kind);
    if (bytes.isEmpty())
        return start + QStringLiteral("it is empty");
    const QString shown = firstWords(bytes);
    return start + (shown.isEmpty() ? QStringLiteral("only blanks") : shown);
}

} // namespace kp
