// A real HTTPS server for the now sources' tests: /usr/bin/python3's http.server in an SSL context
// (testing/swpcserver.py) on 127.0.0.1, on a port the system picks, serving the files of a folder
// with ETag and Last-Modified, answering conditional requests with 304, and compressing with gzip
// when asked. Each request is a line of its log.
#pragma once

#include "testing/pythonhelper.h"

#include <QString>
#include <QStringList>

namespace kptest {

class PySwpcServer
{
public:
    PySwpcServer() = default;
    PySwpcServer(const PySwpcServer&) = delete;
    PySwpcServer& operator=(const PySwpcServer&) = delete;

    // Starts the server with the given certificate chain and key, serving the files of `folder`,
    // and waits (bounded) for its port.
    bool start(const QString& certificate, const QString& key, const QString& folder);
    void stop();
    // "https://127.0.0.1:<port><path>"
    QString url(const QString& path) const;
    // The requests answered so far, one line each ("GET /x inm= ims= gzip=1 -> 200").
    QStringList requests() const;
    QString log() const { return helper_.log(); }

private:
    PythonHelper helper_;
};

} // namespace kptest
