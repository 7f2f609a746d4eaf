#include "testing/childprocess.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace kptest {

void dieWithParent(QProcess& process)
{
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        // Runs in the child between fork and exec: only async-signal-safe calls.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) // the parent died before the line above took effect
            ::_exit(1);
    });
}

FirstLine firstLine(QProcess& process, std::chrono::milliseconds limit, qint64 maxLength)
{
    const QDeadlineTimer deadline(limit);
    while (!process.canReadLine()) {
        if (process.state() == QProcess::NotRunning)
            return {std::nullopt, true, process.exitCode()};
        if (deadline.hasExpired())
            return {};
        process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return {process.readLine(maxLength).trimmed()};
}

} // namespace kptest
