// The pure FTP reply reader: bytes from the control connection in, complete replies out.
// Knows RFC 959 4.2 multi-line replies ("123-First line" ... "123 Last line"); accepts CR LF or a
// bare LF as the line end. A line longer than kMaxFtpReplyLineLength or a multi-line reply larger
// than kMaxFtpReplySize is a failure, so a hostile server cannot make it hold unbounded memory.
// No sockets here: it can be driven by a test or a fuzzer with any bytes.
#pragma once

#include "ftp/ftpreply.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <deque>

namespace kp {

// Longest reply line, without its line end.
inline constexpr qsizetype kMaxFtpReplyLineLength = 4096;
// Largest reply, all its lines and line ends together.
inline constexpr qsizetype kMaxFtpReplySize = 64 * 1024;

class FtpReplyReader
{
public:
    // Takes the next bytes received. Returns false once the input is not a valid reply sequence
    // or breaks a bound; error() then says why, and every later byte is ignored.
    bool feed(QByteArrayView bytes);

    bool hasReply() const { return !replies_.empty(); }
    // The oldest complete reply not yet taken; hasReply() must be true.
    FtpReply takeReply();

    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }

private:
    bool takeLine(const QByteArray& line);
    bool fail(QString error);

    QByteArray partialLine_;
    FtpReply current_;          // the multi-line reply being read; code 0 when none is open
    qsizetype currentSize_ = 0; // bytes of current_ so far, line ends included
    std::deque<FtpReply> replies_;
    QString error_;
};

} // namespace kp
