#include "testing/pyhttpsserver.h"

namespace kptest {

bool PyHttpsServer::start(const QString& certificate, const QString& key, const QString& reportFile,
                          const QString& recordFile)
{
    QStringList arguments{certificate, key, reportFile};
    if (!recordFile.isEmpty())
        arguments << recordFile;
    // The port is reported once the server listens, so it accepts connections from here on.
    return helper_.start(helperScriptPath(QStringLiteral("httpsserver.py")), arguments);
}

void PyHttpsServer::stop()
{
    helper_.stop();
}

QString PyHttpsServer::url(const QString& path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(port()).arg(path);
}

QString PyHttpsServer::log() const
{
    return helper_.log();
}

} // namespace kptest
