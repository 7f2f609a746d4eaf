#include "ftp/ftpreply.h"

namespace kp {

namespace {
// Longest reply text shown in a reason.
constexpr qsizetype kMaxSummaryLength = 200;
} // namespace

QString FtpReply::summary() const
{
    return printableText(lines.join(' '), kMaxSummaryLength);
}

QString printableText(const QByteArray& bytes, qsizetype maxLength)
{
    QByteArray shown = bytes.left(maxLength);
    for (char& c : shown) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            c = '?';
    }
    QString text = QString::fromUtf8(shown);
    if (bytes.size() > maxLength)
        text += QStringLiteral("...");
    return text;
}

} // namespace kp
