#include "testing/pyftpserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kptest {

bool PyFtpServer::put(const QString& relativePath, const QByteArray& bytes)
{
    const QString path = dir_.filePath(relativePath);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool PyFtpServer::start()
{
    // The port is reported once the server listens, so it accepts connections from here on.
    return helper_.start(helperScriptPath(QStringLiteral("pyftpd.py")), {dir_.path()});
}

void PyFtpServer::stop()
{
    helper_.stop();
}

QString PyFtpServer::log()
{
    return helper_.log();
}

} // namespace kptest
