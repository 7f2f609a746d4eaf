#include "ftp/ftpreply.h"

#include "transfer/printabletext.h"

namespace kp {

namespace {
// Longest reply text shown in a reason.
constexpr qsizetype kMaxSummaryLength = 200;
} // namespace

QString FtpReply::summary() const
{
    return printableText(lines.join(' '), kMaxSummaryLength);
}

} // namespace kp
