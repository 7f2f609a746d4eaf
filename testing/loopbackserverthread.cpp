/*
 * Runs a test server's listening socket on a thread of its own and serves connections strictly one
 * at a time. The constructor waits on a promise until the thread knows its port, so port_ is set
 * before a caller can read it.
 */
#include "testing/loopbackserverthread.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <future>
#include <memory>

namespace kptest {

LoopbackServerThread::LoopbackServerThread(int connections, std::chrono::milliseconds acceptWait, Serve serve)
{
    std::promise<quint16> listening;
    std::future<quint16> port = listening.get_future();
    thread_ = std::thread(
        [connections, acceptWait, serve = std::move(serve), listening = std::move(listening)]() mutable {
            QTcpServer server;
            server.setProxy(QNetworkProxy::NoProxy);
            if (!server.listen(QHostAddress::LocalHost, 0)) {
                // Ending the thread without a value would make port.get() in the constructor
                // throw.
                listening.set_value(0);
                return;
            }
            listening.set_value(server.serverPort());
            for (int i = 0; i < connections; ++i) {
                if (!server.waitForNewConnection(int(acceptWait.count())))
                    return;
                std::unique_ptr<QTcpSocket> connection(server.nextPendingConnection());
                // Leaves the unique_ptr as sole owner; the socket goes at the end of each round.
                connection->setParent(nullptr);
                serve(*connection, i);
            }
        });
    port_ = port.get();
}

LoopbackServerThread::~LoopbackServerThread()
{
    join();
}

void LoopbackServerThread::join()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace kptest
