// Running kpviewer's command line as a separate process, as a shell over ssh, a status bar or cron
// would: in a folder of its own, with no display in its environment (no DISPLAY, WAYLAND_DISPLAY
// or QT_QPA_PLATFORM), and bounded in time.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace kptest {

// The real program, and the test-only build of its command line whose download source and clock
// come from the environment (tests/app/commandlinerunner.cpp).
inline const QString kKpviewer = QStringLiteral(KP_KPVIEWER);
inline const QString kCommandLineRunner = QStringLiteral(KP_COMMAND_LINE_RUNNER);

struct ProcessRun
{
    bool ended = false; // it exited by itself within the time allowed
    int exitCode = -1;
    QString out;
    QString err;
    QString failure; // why it did not end normally

    // Standard error's lines, without their line ends.
    QStringList errLines() const;
};

// Runs `program` with `arguments` in `folder`; `extra` adds to (or overrides) the environment.
// Unless `extra` names XDG_DATA_HOME, the run keeps its history in a folder of its own that goes
// with the run, never in the user's.
ProcessRun runProgram(const QString& program, const QStringList& arguments, const QString& folder,
                      const QProcessEnvironment& extra = {});

// Standard error holds exactly one message: one line, "kpviewer: " first, `fragment` in it.
::testing::AssertionResult oneMessage(const ProcessRun& run, const QString& fragment);

// The run ended by itself with `status`; says what it printed when not.
::testing::AssertionResult endedWith(const ProcessRun& run, int status);

} // namespace kptest
