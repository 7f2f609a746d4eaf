#include "testing/pythonhelper.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace kptest {

namespace {

// Longest wait for a killed helper to be gone.
constexpr int kStopLimitMs = 5000;
// Longest port line accepted (a port has at most five digits).
constexpr qint64 kMaxPortLine = 64;

const QString kServersDir = QStringLiteral(KP_TEST_SERVERS_DIR);

} // namespace

QString helperScriptPath(const QString& name)
{
    return kServersDir + QLatin1Char('/') + name;
}

PythonHelper::PythonHelper()
{
    process_.setStandardErrorFile(logPath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString path = environment.value(QStringLiteral("PYTHONPATH"));
    environment.insert(QStringLiteral("PYTHONPATH"),
                       path.isEmpty() ? kServersDir : kServersDir + QLatin1Char(':') + path);
    environment.insert(QStringLiteral("PYTHONUNBUFFERED"), QStringLiteral("1"));
    process_.setProcessEnvironment(environment);
    const pid_t parent = ::getpid();
    process_.setChildProcessModifier([parent] {
        // Runs in the child between fork and exec: only async-signal-safe calls.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) // the parent died before the line above took effect
            ::_exit(1);
    });
}

PythonHelper::~PythonHelper()
{
    stop();
}

bool PythonHelper::start(const QString& script, const QStringList& arguments, std::chrono::milliseconds limit)
{
    stop();
    port_ = 0;
    failure_.clear();
    const QDeadlineTimer deadline(limit);
    process_.start(kPython3, QStringList{script} + arguments);
    if (!process_.waitForStarted(int(limit.count())))
        return fail(QStringLiteral("%1 did not start: %2").arg(kPython3, process_.errorString()));
    while (!process_.canReadLine()) {
        if (process_.state() == QProcess::NotRunning)
            return fail(QStringLiteral("the helper ended (exit code %1) without reporting its port")
                            .arg(process_.exitCode()));
        if (deadline.hasExpired())
            return fail(QStringLiteral("the helper reported no port within %1 ms").arg(limit.count()));
        process_.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    const QByteArray line = process_.readLine(kMaxPortLine).trimmed();
    bool number = false;
    const uint port = line.toUInt(&number);
    if (!number || port == 0 || port > 65535)
        return fail(
            QStringLiteral("the helper's first line is not a port: \"%1\"").arg(QString::fromLatin1(line)));
    port_ = quint16(port);
    return true;
}

void PythonHelper::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(kStopLimitMs);
}

QString PythonHelper::log() const
{
    QFile file(logPath());
    const QString written =
        file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    return failure_.isEmpty() ? written : failure_ + QLatin1Char('\n') + written;
}

QString PythonHelper::logPath() const
{
    return logDir_.filePath(QStringLiteral("stderr.log"));
}

bool PythonHelper::fail(const QString& why)
{
    failure_ = why;
    stop();
    return false;
}

} // namespace kptest
