/*
 * Runs one Python script at a time as a child process and learns its port from the first line it
 * prints. The constructor fixes the environment and the log file once, and each start() reuses
 * them after ending the previous run. A failed start() goes through fail(), which kills the script
 * and keeps the reason for log() to put before the script's own output.
 */
#include "testing/pythonhelper.h"

#include "testing/childprocess.h"

#include <QFile>
#include <QProcessEnvironment>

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
    // With PYTHONPATH=/a the script gets kServersDir:/a, so modules in kServersDir are found
    // before others of the same name.
    environment.insert(QStringLiteral("PYTHONPATH"),
                       path.isEmpty() ? kServersDir : kServersDir + QLatin1Char(':') + path);
    // Without this Python would hold the port line in its buffer, as standard output is a pipe.
    environment.insert(QStringLiteral("PYTHONUNBUFFERED"), QStringLiteral("1"));
    process_.setProcessEnvironment(environment);
    dieWithParent(process_);
}

PythonHelper::~PythonHelper()
{
    stop();
}

bool PythonHelper::start(const QString& script, const QStringList& arguments, std::chrono::milliseconds limit)
{
    stop();
    // A start that fails leaves the port at 0, not at the previous run's value.
    port_ = 0;
    failure_.clear();
    process_.start(kPython3, QStringList{script} + arguments);
    if (!process_.waitForStarted(int(limit.count())))
        return fail(QStringLiteral("%1 did not start: %2").arg(kPython3, process_.errorString()));
    const FirstLine first = firstLine(process_, limit, kMaxPortLine);
    if (first.ended)
        return fail(
            QStringLiteral("the helper ended (exit code %1) without reporting its port").arg(first.exitCode));
    if (!first.line)
        return fail(QStringLiteral("the helper reported no port within %1 ms").arg(limit.count()));
    const std::optional<QByteArray>& line = first.line;
    bool number = false;
    const uint port = line->toUInt(&number);
    // Text such as "ready" leaves number false; 70000 parses but does not fit a quint16.
    if (!number || port == 0 || port > 65535)
        return fail(
            QStringLiteral("the helper's first line is not a port: \"%1\"").arg(QString::fromLatin1(*line)));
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
    // stop() does not touch failure_; the next start() clears it.
    failure_ = why;
    stop();
    return false;
}

} // namespace kptest
