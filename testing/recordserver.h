// A loopback HTTPS server with a Kp record to import: certificates made at start, the record
// written to a file of its own, served as /record (and its cut and stalled forms, see
// httpsserver.py) beside the sample report as /report.
#pragma once

#include "testing/pyhttpsserver.h"
#include "testing/testcertificates.h"

#include <QByteArray>
#include <QTemporaryDir>

namespace kptest {

class RecordServer
{
public:
    // Starts the server serving `record`; false when it could not, and log() says why.
    bool start(const QByteArray& record);

    const QByteArray& record() const { return record_; }
    // "https://127.0.0.1:<port><path>"
    QString url(const QString& path) const { return server_.url(path); }
    const TestCertificates& certificates() const { return certificates_; }
    QString log() const;

private:
    TestCertificates certificates_;
    PyHttpsServer server_;
    QTemporaryDir files_;
    QByteArray record_;
};

} // namespace kptest
