/*
 * Runs the HTTPS server script as a child process and learns its port from the first line it
 * prints on standard output. That port then goes into each URL, so url() is of use only after a
 * successful start.
 */
#include "tests/common/pyhttpsserver.h"

#include <QDeadlineTimer>
#include <csignal>
#include <sys/prctl.h>

namespace kptest {

namespace {

constexpr int kStartLimitMs = 15000;
constexpr int kStopLimitMs = 5000;

} // namespace

PyHttpsServer::~PyHttpsServer()
{
    stop();
}

bool PyHttpsServer::start(const QString& certificate, const QString& key, const QString& reportFile)
{
    // The server gets SIGKILL when the test process ends, however it ends.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.start(QStringLiteral(KP_PYTHON3),
                   {QStringLiteral(KP_HTTPS_SERVER_SCRIPT), certificate, key, reportFile});
    if (!process_.waitForStarted(kStartLimitMs))
        return false;
    const QDeadlineTimer deadline(kStartLimitMs);
    // Output may arrive in pieces, so it waits for a whole line, within the deadline that all the
    // waits share.
    while (!process_.canReadLine()) {
        if (deadline.hasExpired() || process_.state() != QProcess::Running)
            return false;
        process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    const QByteArray line = process_.readLine().trimmed();
    if (!line.startsWith("port "))
        return false;
    bool ok = false;
    // "port 8443" gives 8443; text that is no number or exceeds 65535 clears ok.
    port_ = line.mid(5).toUShort(&ok);
    return ok && port_ != 0;
}

void PyHttpsServer::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(kStopLimitMs);
}

QString PyHttpsServer::url(const QString& path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(port_).arg(path);
}

QString PyHttpsServer::log()
{
    // Standard error only, apart from the port line's channel; each call drains what it returns.
    return QString::fromLocal8Bit(process_.readAllStandardError());
}

} // namespace kptest
