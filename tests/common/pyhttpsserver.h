// A real HTTPS server for tests: /usr/bin/python3's http.server in an SSL context
// (tests/common/httpsserver.py) on 127.0.0.1, on a port the server binds itself and reports back.
// It dies with the test process, even when the test crashes.
#pragma once

#include <QProcess>
#include <QString>

namespace kptest {

class PyHttpsServer
{
public:
    PyHttpsServer() = default;
    ~PyHttpsServer();
    PyHttpsServer(const PyHttpsServer&) = delete;
    PyHttpsServer& operator=(const PyHttpsServer&) = delete;

    // Starts the server with the given certificate chain and key, serving `reportFile` as
    // /report, and waits (bounded) for its port.
    bool start(const QString& certificate, const QString& key, const QString& reportFile);
    void stop();
    quint16 port() const { return port_; }
    // "https://127.0.0.1:<port><path>"
    QString url(const QString& path) const;
    // What the server printed, for failure messages.
    QString log();

private:
    QProcess process_;
    quint16 port_ = 0;
};

} // namespace kptest
