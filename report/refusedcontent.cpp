#include "report/refusedcontent.h"

#include "platform/escapedtext.h"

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
    // Bytes that are no UTF-8.
    text.replace(QChar::ReplacementCharacter, QLatin1Char('?'));
    QString shown = escapedShown(text, kShownLength);
    // A cut ends in the words before it, not in a blank.
    if (shown.endsWith(QStringLiteral("...")) && shown.size() > 3 && shown[shown.size() - 4].isSpace())
        shown.remove(shown.size() - 4, 1);
    return shown;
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
