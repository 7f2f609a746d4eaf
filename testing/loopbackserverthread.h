// The part every thread-based test server shares: a thread that listens on 127.0.0.1 on a port
// the system picks, accepts connections one after another (each awaited for a bounded time) and
// hands each to the server's own code, and a shut-down that waits for that thread. The port is
// known when the constructor returns (0 when listening failed).
#pragma once

#include <QtGlobal>
#include <chrono>
#include <functional>
#include <thread>

class QTcpSocket;

namespace kptest {

class LoopbackServerThread
{
public:
    // Runs `serve` on the thread for each of up to `connections` connections; stops early when
    // no connection comes within `acceptWait`. `serve` must bound its own waits.
    using Serve = std::function<void(QTcpSocket& connection, int index)>;
    LoopbackServerThread(int connections, std::chrono::milliseconds acceptWait, Serve serve);
    ~LoopbackServerThread();
    LoopbackServerThread(const LoopbackServerThread&) = delete;
    LoopbackServerThread& operator=(const LoopbackServerThread&) = delete;

    quint16 port() const { return port_; }

    // Waits until the thread has served its connections or given up; safe to call again.
    void join();

private:
    quint16 port_ = 0;
    std::thread thread_;
};

} // namespace kptest
