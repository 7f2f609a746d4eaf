/*
 * Runs pyftpdlib as a child process that serves one folder on loopback. Files are put into that
 * folder, then a start picks a free port, launches the server on it and polls until a connection
 * succeeds. Stopping kills the child, and the destructor does the same.
 */
#include "tests/common/pyftpserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace kptest {
namespace {

constexpr int kStartLimitMs = 15000;
constexpr int kProbeIntervalMs = 100;

// Listening on port 0 makes the system choose a free port; the probe closes on return, which
// releases the port for the server. Returns 0 when listening fails.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

PyFtpServer::PyFtpServer()
{
    // With both channels merged, log() gets error output along with standard output.
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

PyFtpServer::~PyFtpServer()
{
    stop();
}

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
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = freeLoopbackPort();
        if (port_ == 0)
            continue;
        process_.start(QStringLiteral(KP_PYTHON3),
                       {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                        QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port_),
                        QStringLiteral("-d"), dir_.path()});
        if (!process_.waitForStarted(kStartLimitMs))
            return false;
        const QDeadlineTimer deadline(kStartLimitMs);
        while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port_);
            if (socket.waitForConnected(kProbeIntervalMs))
                return true;
            // A refused connection fails at once, so this pause keeps the loop from spinning.
            QThread::msleep(kProbeIntervalMs);
        }
        stop(); // the port was taken in between, or the server did not come up: try another
    }
    return false;
}

void PyFtpServer::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    // Waits for the end because a QProcess that is still running cannot be started again by the
    // next attempt.
    process_.waitForFinished(5000);
}

QString PyFtpServer::log()
{
    // Reading drains the buffer, so a second call returns only newer output.
    return QString::fromLocal8Bit(process_.readAll());
}

} // namespace kptest
