/*
 * Drives sockets by Qt's blocking wait functions, which do the reading and writing themselves and
 * so need no event loop. The functions keep no state between calls: what a socket has received but
 * not handed out stays in its own buffer for the next call. parseHostPort() yields the target that
 * connectFrom() takes.
 */
#include "testing/testsockets.h"

#include <QDeadlineTimer>
#include <QList>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <algorithm>

namespace kptest {

namespace {

int remainingMs(const QDeadlineTimer& deadline)
{
    // At least 1, because Qt's wait functions take a negative time as no limit.
    return int(std::max<qint64>(1, deadline.remainingTime()));
}

} // namespace

std::unique_ptr<QTcpSocket> newTestSocket()
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->setProxy(QNetworkProxy::NoProxy);
    return socket;
}

bool isConnected(const QTcpSocket& socket)
{
    return socket.state() == QAbstractSocket::ConnectedState;
}

bool sendAll(QTcpSocket& socket, const QByteArray& bytes, std::chrono::milliseconds wait)
{
    if (!isConnected(socket) || socket.write(bytes) != bytes.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        // The limit starts anew each round, so a slow peer that keeps taking bytes does not fail.
        if (!socket.waitForBytesWritten(int(wait.count())))
            return false;
    }
    return isConnected(socket);
}

bool waitUntilClosedByPeer(QTcpSocket& socket, std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    while (isConnected(socket) && !deadline.hasExpired()) {
        socket.waitForReadyRead(remainingMs(deadline));
        socket.readAll();
    }
    return !isConnected(socket);
}

LineRead readLine(QTcpSocket& socket, std::chrono::milliseconds wait)
{
    // Looks at the buffer before the connection, so a whole line that came just before the peer
    // closed is still returned.
    while (!socket.canReadLine()) {
        if (!isConnected(socket))
            return {std::nullopt, true};
        if (!socket.waitForReadyRead(int(wait.count())) && isConnected(socket))
            return {}; // the peer went quiet
    }
    QByteArray line = socket.readLine();
    // An empty line comes back as an empty array, not as nullopt.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return {line, false};
}

std::optional<HostPort> parseHostPort(const QByteArray& argument)
{
    const QList<QByteArray> parts = argument.split(',');
    if (parts.size() != 6)
        return std::nullopt;
    HostPort hostPort;
    hostPort.address = QHostAddress(QString::fromLatin1(parts.mid(0, 4).join('.')));
    // The port's high byte comes first: "4,210" gives 4 * 256 + 210 = 1234.
    hostPort.port = quint16(parts[4].toInt() * 256 + parts[5].toInt());
    return hostPort;
}

std::unique_ptr<QTcpSocket> connectFrom(const QHostAddress& from, const HostPort& to,
                                        std::chrono::milliseconds wait)
{
    std::unique_ptr<QTcpSocket> socket = newTestSocket();
    // Binding must come before connecting, as it sets the address the peer sees.
    if (!from.isNull() && !socket->bind(from, 0))
        return nullptr;
    socket->connectToHost(to.address, to.port);
    if (!socket->waitForConnected(int(wait.count())))
        return nullptr;
    return socket;
}

} // namespace kptest
