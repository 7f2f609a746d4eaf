// kpviewer without a window: the options of app/commandlineoptions.h carried out with no display,
// data on standard output, messages on standard error (one line each, "kpviewer: " first). Texts
// use fixed format settings ("." decimal, ":" time separator) whatever the locale, so scripts read
// the same output everywhere; all times are UTC.
#pragma once

#include "fetch/downloadsource.h"
#include "platform/clock.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace kp {

// Exit statuses.
inline constexpr int kExitShown = 0;         // a report was shown (downloaded, or the copy)
inline constexpr int kExitNothingToShow = 1; // no report and no readable copy
inline constexpr int kExitUsage = 2;         // the options make no sense

// Where a run gets the report from, where its copy lies, and what time it is. The defaults are
// the build settings, DGD.txt in the working directory and the system's clock; tests set their own.
struct CommandLineSetup
{
    DownloadSource source = builtInReportSource(); // FTP, then HTTPS
    QString localFile = QStringLiteral("DGD.txt");
    Clock clock = systemClock();
};

// Runs the command line given by `arguments` (the first is the program) and returns the exit
// status. Needs a QCoreApplication (the HTTPS download runs an event loop); never a display.
int runCommandLine(const QStringList& arguments, const CommandLineSetup& setup, QTextStream& out,
                   QTextStream& err);

} // namespace kp
