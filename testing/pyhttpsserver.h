// A real HTTPS server for tests: /usr/bin/python3's http.server in an SSL context
// (tests/servers/httpsserver.py) on 127.0.0.1, on a port the system picks when it starts (see
// tests/servers/pythonhelper.h: the server reports its own port and dies with the test).
#pragma once

#include "testing/pythonhelper.h"

#include <QString>

namespace kptest {

class PyHttpsServer
{
public:
    PyHttpsServer() = default;
    ~PyHttpsServer() = default;
    PyHttpsServer(const PyHttpsServer&) = delete;
    PyHttpsServer& operator=(const PyHttpsServer&) = delete;

    // Starts the server with the given certificate chain and key, serving `reportFile` as
    // /report (and `recordFile`, when given, as /record), and waits (bounded) for its port.
    bool start(const QString& certificate, const QString& key, const QString& reportFile,
               const QString& recordFile = QString());
    void stop();
    quint16 port() const { return helper_.port(); }
    // "https://127.0.0.1:<port><path>"
    QString url(const QString& path) const;
    // What the server printed, for failure messages.
    QString log() const;

private:
    PythonHelper helper_;
};

} // namespace kptest
