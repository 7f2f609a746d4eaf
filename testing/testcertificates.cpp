/*
 * Builds the certificates by running the openssl command step by step in a temporary folder, and
 * loads the results for tests. The constructor does all the work and blocks until it is done; ok()
 * is true only when every step succeeded, and the output of the runs gathers in one log. The
 * folder is removed with the object, so it must outlive whatever still reads the files.
 */
#include "testing/testcertificates.h"

#include <QFile>
#include <QProcess>

namespace kptest {

namespace {

constexpr int kOpensslLimitMs = 30000;
const QString kDays = QStringLiteral("2");

} // namespace

TestCertificates::TestCertificates()
{
    if (!dir_.isValid())
        return;
    const auto path = [this](const char* name) { return dir_.filePath(QString::fromLatin1(name)); };
    const QString extensions = path("server.ext");
    QFile ext(extensions);
    if (!ext.open(QIODevice::WriteOnly) || ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                                     "basicConstraints=critical,CA:FALSE\n"
                                                     "keyUsage=critical,digitalSignature\n"
                                                     "extendedKeyUsage=serverAuth\n") < 0)
        return;
    // Flushes the extensions to disk before the openssl process reads them.
    ext.close();
    // -nodes leaves the keys unencrypted, so that no run stops to ask for a passphrase.
    const QStringList ecKey = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                               QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    const auto makeCa = [&](const char* key, const char* cert, const QString& name) {
        return openssl(
            QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
            QStringList{QStringLiteral("-keyout"), path(key), QStringLiteral("-out"), path(cert),
                        QStringLiteral("-days"), kDays, QStringLiteral("-subj"), name,
                        QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                        QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    };
    // The order matters: signing needs ca.key, ca.pem and the server's request, so these are made
    // first, and the first failure skips the rest. The server's names and key uses enter at the
    // signing, through the extension file.
    ok_ =
        makeCa("ca.key", "ca.pem", QStringLiteral("/CN=kpviewer test CA")) &&
        makeCa("other.key", "other.pem", QStringLiteral("/CN=kpviewer unrelated CA")) &&
        openssl(QStringList{QStringLiteral("req")} + ecKey +
                QStringList{QStringLiteral("-keyout"), serverKey(), QStringLiteral("-out"),
                            path("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")}) &&
        openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), path("server.csr"),
                 QStringLiteral("-CA"), path("ca.pem"), QStringLiteral("-CAkey"), path("ca.key"),
                 QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), serverCertificate(),
                 QStringLiteral("-days"), kDays, QStringLiteral("-extfile"), extensions});
}

QList<QSslCertificate> TestCertificates::ca() const
{
    return QSslCertificate::fromPath(caFile());
}

QList<QSslCertificate> TestCertificates::otherCa() const
{
    return QSslCertificate::fromPath(dir_.filePath(QStringLiteral("other.pem")));
}

bool TestCertificates::openssl(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    const bool ended = process.waitForFinished(kOpensslLimitMs);
    // Read whether or not the run ended in time, so that the log also holds what a failed run
    // printed.
    log_ += QString::fromLocal8Bit(process.readAll());
    // The exit code counts only after a normal exit; a crash, a timeout or an openssl that cannot
    // be started gives false.
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace kptest
