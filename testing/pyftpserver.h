// A real FTP server for integration tests: Debian's pyftpdlib on 127.0.0.1, serving a scratch
// directory read-only to anonymous users, on a port the system picks when it starts (see
// tests/servers/pythonhelper.h: the server reports its own port and dies with the test).
#pragma once

#include "testing/pythonhelper.h"

#include <QString>
#include <QTemporaryDir>

namespace kptest {

class PyFtpServer
{
public:
    PyFtpServer() = default;
    ~PyFtpServer() = default;

    // The directory served as the anonymous user's home.
    QString root() const { return dir_.path(); }
    // Puts a file at a path below the root (folders are made), e.g. "pub/latest/DGD.txt".
    bool put(const QString& relativePath, const QByteArray& bytes);

    // Starts the server and waits (bounded) until it accepts connections.
    bool start();
    void stop();
    quint16 port() const { return helper_.port(); }
    // What the server printed, for failure messages.
    QString log();

private:
    QTemporaryDir dir_;
    PythonHelper helper_;
};

} // namespace kptest
