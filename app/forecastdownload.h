// The three-day forecast's download and the reading of its copy. The forecast comes over HTTPS
// only, through the same fetch path as the report (certificates verified, redirects to https at
// most 3, only a 200 answer), into `forecast.txt` beside the report's copy, which only a file that
// reads as a forecast replaces (at most kMaxForecastSize bytes: the issue line and a complete
// table, issued no more than a day after now). The download blocks until it ends; the window runs
// it off the window thread.
#pragma once

#include "fetch/downloadsource.h"
#include "platform/clock.h"
#include "platform/formatsettings.h"
#include "report/forecast.h"
#include "report/report.h"
#include "transfer/canceltoken.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace kp {

// The copy's file name, beside the report's.
inline const QString kForecastFileName = QStringLiteral("forecast.txt");

// Where the forecast's copy lies: kForecastFileName in the folder of the report's copy.
QString forecastCopyPath(const QString& reportCopy);

// What the copy must be: a forecast (report/forecast.h, checkForecast) at `clock`'s now.
SinkRules forecastRules(const Clock& clock);

// Tries the source's ways in order into `localFile` (builtInForecastSource() has one, HTTPS).
FetchOutcome downloadForecast(const DownloadSource& source, const QString& localFile, const Clock& clock,
                              const CancelToken* cancel = nullptr);

struct LoadedForecast
{
    bool read = false;       // the copy could be read
    QByteArray bytes;        // its bytes, when read
    ForecastContent content; // what they yield
    // Why the copy could not be read, or why a copy that reads as a forecast is refused (issued
    // more than a day after now: report/aheadofnow.h); empty otherwise.
    QString failure;

    // Whether there is a forecast to show: the copy was read, its bytes read as a forecast and it
    // was not refused.
    bool usable() const { return read && failure.isEmpty() && content.readsAsForecast(); }
};

// Reads the copy at `now`; never throws. A copy that is missing is no forecast, with the reason; so
// is one issued more than a day after now (the file is left as it is).
LoadedForecast readForecastCopy(const QString& path, const QDateTime& now);

// The copy read and placed after the report's points: what the window and the command line show.
struct KeptForecast
{
    LoadedForecast copy;
    std::vector<KIndexPoint> shown; // shownForecast's points; empty when none is shown
};

// A copy as read, placed after the report's points (shownForecast, when it reads as a forecast).
KeptForecast placeForecast(const LoadedForecast& copy, const std::vector<KIndexPoint>& report,
                           const FormatSettings& fs);

KeptForecast readKeptForecast(const QString& path, const std::vector<KIndexPoint>& report,
                              const FormatSettings& fs, const QDateTime& now);

} // namespace kp
