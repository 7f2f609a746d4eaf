// The listening end of an active-mode data connection: listens on the control connection's local
// address on a port the system picks, gives the "PORT" argument for it, and accepts the server's
// data connection only from the control connection's peer address. Blocking calls only.
#pragma once

#include "ftp/ftpresult.h"
#include "transfer/canceltoken.h"

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <memory>

namespace kp {

class FtpDataListener
{
public:
    FtpDataListener();

    // Listens on `localAddress` (IPv4), port chosen by the system.
    FtpResult listen(const QHostAddress& localAddress);

    // The "PORT" argument for the listening socket: "h1,h2,h3,h4,p1,p2" (RFC 959 4.1.2).
    QByteArray portArgument() const;

    // Waits at most `limit` for a connection from `peer`. Connections from any other address are
    // closed at once and the wait goes on. A connection that arrived earlier (a server may
    // connect as soon as it accepts "PORT") is taken first. A cancel request ends the wait.
    FtpResult accept(const QHostAddress& peer, std::chrono::milliseconds limit,
                     std::unique_ptr<QTcpSocket>* connection, const CancelToken* cancel = nullptr);

private:
    QTcpServer server_;
};

// The "PORT" argument for an IPv4 address and port: "h1,h2,h3,h4,p1,p2".
QByteArray portArgument(quint32 ipv4, quint16 port);

} // namespace kp
