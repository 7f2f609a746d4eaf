// The FTP control connection: connects over IPv4, sends one command at a time and reads its reply,
// each wait bounded by the limits and cut into short slices that look at the cancel request.
// Blocking socket calls only (no event loop), so it runs on whatever thread owns it. Reasons never show a
// password: "PASS" is shown without its argument.
#pragma once

#include "ftp/ftplimits.h"
#include "ftp/ftpreply.h"
#include "ftp/ftpreplyreader.h"
#include "ftp/ftpresult.h"
#include "transfer/canceltoken.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpSocket>
#include <initializer_list>

namespace kp {

class FtpControlConnection
{
public:
    // `cancel`, when given, must outlive the connection.
    explicit FtpControlConnection(const FtpLimits& limits, const CancelToken* cancel = nullptr);
    ~FtpControlConnection();
    FtpControlConnection(const FtpControlConnection&) = delete;
    FtpControlConnection& operator=(const FtpControlConnection&) = delete;

    // Resolves `host` to its first IPv4 address and connects, each within the connect limit; both
    // end early on a cancel request.
    FtpResult open(const QString& host, quint16 port);

    // Sends `command` (the line end is added) and reads its reply; succeeds when the reply's
    // code is one of `accepted`. The reply is stored in `reply` when given, whatever its code.
    FtpResult command(const QByteArray& command, std::initializer_list<int> accepted,
                      FtpReply* reply = nullptr);

    // Reads the next reply without sending anything (the greeting, or the final reply of a
    // transfer); succeeds when its code is one of `accepted`. `what` names what the reply
    // answers, for the reason: `the server refused <what>: <reply>`.
    FtpResult expectReply(const QString& what, std::initializer_list<int> accepted,
                          FtpReply* reply = nullptr);

    // Reads the next complete reply, waiting at most the reply limit. `awaited` names the reply
    // for the reason: `waiting for <awaited>: no reply within 60 s`.
    FtpResult readReply(const QString& awaited, FtpReply* reply);

    QHostAddress localAddress() const { return socket_.localAddress(); }
    QHostAddress peerAddress() const { return socket_.peerAddress(); }

    // Closes the connection without "QUIT"; at once when the exchange was cancelled.
    void close();

    const CancelToken* cancelToken() const { return cancel_; }

    // A command as reasons show it, in quotes; "PASS" without its argument.
    static QString shown(const QByteArray& command);

private:
    FtpResult send(const QByteArray& command);

    FtpLimits limits_;
    const CancelToken* cancel_;
    QTcpSocket socket_;
    FtpReplyReader reader_;
};

} // namespace kp
