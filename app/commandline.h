// kpviewer without a window: the options of app/commandlineoptions.h carried out with no display,
// data on standard output, messages on standard error (one line each, "kpviewer: " first). The
// three-day forecast is fetched after the report (unless offline) and shown after it in the summary
// and the CSV; the now sources (NOAA's estimated Kp, the solar wind) are fetched for --summary (the
// kept copies read when offline) and give the summary's "Now:" part and the early alert. Every report loaded
// is merged into the history, from which the longer CSV ranges come. Texts use fixed format settings ("."
// decimal, ":" time separator) whatever the locale, so scripts read the same output everywhere; all times are
// UTC.
#pragma once

#include "app/nowdownload.h"
#include "app/settings.h"
#include "fetch/downloadsource.h"
#include "platform/clock.h"
#include "store/historypath.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace kp {

// Exit statuses.
inline constexpr int kExitShown = 0; // a report was shown (downloaded, or the copy), the import done
inline constexpr int kExitNothingToShow =
    1;                               // no report and no readable copy, nothing stored, the import failed
inline constexpr int kExitUsage = 2; // the options make no sense

// Whether standard error is a terminal (then the import shows a progress line there).
bool standardErrorIsTerminal();

// Where a run gets the report and the forecast from, where the report's copy lies (the forecast's
// lies beside it), where the settings file (the alert threshold and the last alerts, shared with
// the window) and the history lie, where the Kp record comes from, and what time it is. The
// defaults are the build settings, DGD.txt in the working directory, the user's settings file,
// $XDG_DATA_HOME/kpviewer/history.sqlite and the system's clock; tests set their own.
struct CommandLineSetup
{
    DownloadSource source = builtInReportSource();           // FTP, then HTTPS
    DownloadSource forecastSource = builtInForecastSource(); // HTTPS; no way when the address is empty
    NowSources nowSources = builtInNowSources();             // HTTPS each; off when its address is empty
    QString localFile = QStringLiteral("DGD.txt");
    Clock clock = systemClock();
    QString settingsFile = defaultSettingsPath();
    QString historyPath = defaultHistoryPath();
    DownloadSource historySource = builtInHistorySource();
    bool progressLine = standardErrorIsTerminal();
};

// Runs the command line given by `arguments` (the first is the program) and returns the exit
// status. Needs a QCoreApplication (the HTTPS download runs an event loop); never a display.
int runCommandLine(const QStringList& arguments, const CommandLineSetup& setup, QTextStream& out,
                   QTextStream& err);

} // namespace kp
