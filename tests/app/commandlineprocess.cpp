/*
 * Starts a program, waits for it and records its streams and exit code in a ProcessRun, which the
 * two assertion helpers then judge. The process environment is built in layers: the system's, less
 * the display variables, plus a temporary data folder, then the caller's own entries. Failures are
 * recorded in the result, not thrown, so a test must check the run before it relies on the exit
 * code.
 */
#include "tests/app/commandlineprocess.h"

#include <QProcess>
#include <QTemporaryDir>

namespace kptest {
namespace {

// Longest a run may take; the slowest (a refused FTP connection, then HTTPS) takes about a second.
constexpr int kRunLimitMs = 60000;
const char* const kDisplayVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
const QString kMessagePrefix = QStringLiteral("kpviewer: ");

// The three texts go into one arg call, so a "%4" inside the program's output stays as printed and
// is not filled in.
std::string shown(const ProcessRun& run)
{
    return QStringLiteral("exit %1, stdout [%2], stderr [%3] %4")
        .arg(run.exitCode)
        .arg(run.out, run.err, run.failure)
        .toStdString();
}

} // namespace

QStringList ProcessRun::errLines() const
{
    // "a\nb\n" splits into "a", "b" and an empty tail, which is dropped. Empty output also splits
    // into one empty string and so gives no lines, while a blank line before the end still counts.
    QStringList lines = err.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

ProcessRun runProgram(const QString& program, const QStringList& arguments, const QString& folder,
                      const QProcessEnvironment& extra)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : kDisplayVariables)
        environment.remove(QString::fromLatin1(name));
    // Must outlive the process: the folder is deleted when this function returns.
    const QTemporaryDir dataHome;
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    // Applied last, so that the caller's values win, even for a display variable removed above.
    for (const QString& name : extra.keys())
        environment.insert(name, extra.value(name));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ProcessRun run;
    if (!process.waitForStarted(kRunLimitMs)) {
        run.failure = QStringLiteral("did not start: ") + process.errorString();
        return run;
    }
    if (!process.waitForFinished(kRunLimitMs)) {
        run.failure = QStringLiteral("did not end within %1 ms").arg(kRunLimitMs);
        // The second wait lets the killed process end before its remaining output is read.
        process.kill();
        process.waitForFinished(kRunLimitMs);
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    // A killed process does not exit normally either; the check for an earlier failure keeps the
    // timeout as the reason.
    if (run.failure.isEmpty() && process.exitStatus() != QProcess::NormalExit)
        run.failure = QStringLiteral("crashed");
    run.ended = run.failure.isEmpty();
    run.exitCode = run.ended ? process.exitCode() : -1;
    return run;
}

::testing::AssertionResult oneMessage(const ProcessRun& run, const QString& fragment)
{
    const QStringList lines = run.errLines();
    if (lines.size() != 1)
        return ::testing::AssertionFailure() << lines.size() << " lines on standard error: " << shown(run);
    if (!lines.front().startsWith(kMessagePrefix) || !lines.front().contains(fragment))
        return ::testing::AssertionFailure() << "no \"" << fragment.toStdString() << "\": " << shown(run);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult endedWith(const ProcessRun& run, int status)
{
    if (!run.ended || run.exitCode != status)
        return ::testing::AssertionFailure() << "wanted exit " << status << ", got " << shown(run);
    return ::testing::AssertionSuccess();
}

} // namespace kptest
