/*
 * Provides the local end to which the server connects back in active mode. The order is listen,
 * then portArgument, then accept, since the port is known only once listening has begun. The
 * listening socket queues connections by itself, so the server may connect before accept is
 * called.
 */
#include "ftp/ftpdatalistener.h"

#include "ftp/ftplimits.h"

#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <algorithm>

namespace kp {

FtpDataListener::FtpDataListener()
{
    // Listening through a proxy would make the announced address and port something other than
    // this socket's own.
    server_.setProxy(QNetworkProxy::NoProxy);
}

FtpResult FtpDataListener::listen(const QHostAddress& localAddress)
{
    if (localAddress.protocol() != QAbstractSocket::IPv4Protocol)
        return FtpResult::failure(
            QStringLiteral("could not listen for the data connection: %1 is not an IPv4 address")
                .arg(localAddress.toString()));
    if (!server_.listen(localAddress, 0))
        return FtpResult::failure(QStringLiteral("could not listen for the data connection on %1: %2")
                                      .arg(localAddress.toString(), server_.errorString()));
    return FtpResult::success();
}

QByteArray FtpDataListener::portArgument() const
{
    // Reads back the port the system chose. The kp:: is needed because this member hides the free
    // function of the same name.
    return kp::portArgument(server_.serverAddress().toIPv4Address(), server_.serverPort());
}

FtpResult FtpDataListener::accept(const QHostAddress& peer, std::chrono::milliseconds limit,
                                  std::unique_ptr<QTcpSocket>* connection, const CancelToken* cancel)
{
    const QDeadlineTimer deadline(limit);
    int refused = 0;
    QString lastStranger;
    while (true) {
        if (isCancelled(cancel))
            return FtpResult::failure(
                QStringLiteral("waiting for the data connection: %1").arg(stopReason(cancel)));
        // A connection already queued is taken without waiting, even when the limit has passed.
        if (!server_.hasPendingConnections()) {
            const int waitMs = static_cast<int>(
                std::clamp<qint64>(deadline.remainingTime(), 0, kCancelCheckInterval.count()));
            bool timedOut = false;
            // A slice that merely timed out is no failure; it falls through to the null check
            // below, which looks at the deadline.
            if (!server_.waitForNewConnection(waitMs, &timedOut) && !timedOut)
                return FtpResult::failure(
                    QStringLiteral("waiting for the data connection: %1").arg(server_.errorString()));
        }
        std::unique_ptr<QTcpSocket> socket(server_.nextPendingConnection());
        if (!socket) {
            if (!deadline.hasExpired())
                continue;
            QString reason =
                QStringLiteral("no data connection from the server within %1").arg(formatLimit(limit));
            if (refused > 0)
                reason += QStringLiteral(" (closed %1 connection(s) from other addresses, the last from %2)")
                              .arg(refused)
                              .arg(lastStranger);
            return FtpResult::failure(reason);
        }
        // The server object is the parent of the sockets it hands out and would delete them with
        // itself. Detaching leaves the unique_ptr as the only owner.
        socket->setParent(nullptr);
        // The tolerant comparison treats an IPv4 address and its IPv4-mapped IPv6 form as equal.
        if (socket->peerAddress().isEqual(peer, QHostAddress::TolerantConversion)) {
            *connection = std::move(socket);
            return FtpResult::success();
        }
        // Someone else connected to the announced port: never read from it.
        ++refused;
        // Noted before abort, which clears the peer address.
        lastStranger = socket->peerAddress().toString();
        socket->abort();
    }
}

QByteArray portArgument(quint32 ipv4, quint16 port)
{
    // Highest byte first: 0x01020304 with port 50000 gives "1,2,3,4,195,80", as 195 * 256 + 80 =
    // 50000.
    return QByteArray::number((ipv4 >> 24) & 0xff) + ',' + QByteArray::number((ipv4 >> 16) & 0xff) + ',' +
           QByteArray::number((ipv4 >> 8) & 0xff) + ',' + QByteArray::number(ipv4 & 0xff) + ',' +
           QByteArray::number(port >> 8) + ',' + QByteArray::number(port & 0xff);
}

} // namespace kp
