// Certificates for the HTTPS tests, made at test time with the openssl command in a temporary
// folder: a test CA, a server certificate for 127.0.0.1 and localhost signed by it, and a second,
// unrelated CA that signed nothing the server shows.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>

namespace kptest {

class TestCertificates
{
public:
    // Makes the files; ok() says whether it worked, log() what openssl said.
    TestCertificates();

    bool ok() const { return ok_; }
    const QString& log() const { return log_; }

    QString serverCertificate() const { return dir_.filePath(QStringLiteral("server.pem")); }
    QString serverKey() const { return dir_.filePath(QStringLiteral("server.key")); }
    // The CA that signed the server's certificate, and one that did not.
    QList<QSslCertificate> ca() const;
    // The file of ca(), for a process of the test's own.
    QString caFile() const { return dir_.filePath(QStringLiteral("ca.pem")); }
    QList<QSslCertificate> otherCa() const;

private:
    bool openssl(const QStringList& arguments);

    QTemporaryDir dir_;
    bool ok_ = false;
    QString log_;
};

} // namespace kptest
