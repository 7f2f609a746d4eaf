#include "ftp/ftpreply.h"

#include "platform/escapedtext.h"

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
    return escapedShown(QString::fromUtf8(bytes.left(maxLength)), maxLength, bytes.size() > maxLength);
}

} // namespace kp
