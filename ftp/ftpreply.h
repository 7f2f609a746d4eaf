// One complete FTP reply (RFC 959 4.2): its three-digit code and its text lines.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kp {

struct FtpReply
{
    int code = 0;
    // The reply's lines as received, without line ends; the first one starts with the code.
    QList<QByteArray> lines;

    // 1xx: a preliminary reply; another reply follows.
    bool isPreliminary() const { return code / 100 == 1; }

    // The reply as a reason shows it: the lines joined by blanks, control characters escaped,
    // cut to a readable length.
    QString summary() const;
};

} // namespace kp
