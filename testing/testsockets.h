// Blocking socket steps shared by the test servers, which run each connection on a thread of
// their own without an event loop. Every wait is bounded by the limit passed in.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <chrono>
#include <memory>
#include <optional>

class QTcpSocket;

namespace kptest {

// A socket that never goes through a proxy.
std::unique_ptr<QTcpSocket> newTestSocket();

bool isConnected(const QTcpSocket& socket);

// Writes `bytes` and waits until they have left; false when the connection is gone or the
// bytes did not leave within `wait`.
bool sendAll(QTcpSocket& socket, const QByteArray& bytes, std::chrono::milliseconds wait);

// Waits until the peer closes the connection, discarding what it sends; true when it did
// within `wait`.
bool waitUntilClosedByPeer(QTcpSocket& socket, std::chrono::milliseconds wait);

// One line read from the peer, without its line end.
struct LineRead
{
    std::optional<QByteArray> line; // nullopt: no line
    bool closedByPeer = false;      // the peer closed the connection before a whole line came
};

// Waits for the next line; gives up when the peer stays quiet for `wait`.
LineRead readLine(QTcpSocket& socket, std::chrono::milliseconds wait);

// An FTP host-port argument, "h1,h2,h3,h4,p1,p2".
struct HostPort
{
    QHostAddress address;
    quint16 port = 0;
};
std::optional<HostPort> parseHostPort(const QByteArray& argument);

// Opens a connection from `from` (port chosen by the system; a null address leaves the choice of
// address to the system too) to `to`; nullptr when binding or connecting fails within `wait`.
std::unique_ptr<QTcpSocket> connectFrom(const QHostAddress& from, const HostPort& to,
                                        std::chrono::milliseconds wait);

} // namespace kptest
