// What a transition asks the program to do, as plain data: the window and the command line each
// carry the effects out in their own way (a worker thread or a blocking call, a notification or a
// line on standard error), and feed what comes back into the next transition.
#pragma once

#include "app/alert.h"
#include "app/forecastalert.h"
#include "app/historyrange.h"
#include "app/reportload.h"
#include "app/settings.h"

#include <QString>
#include <memory>
#include <variant>

namespace kp {

// Download the report (app/reportdownload.h) into the copy, then read the copy and hand both to
// reportArrived().
struct FetchReport
{
    bool scheduled = false;
};

// Read the forecast's copy and hand it to forecastArrived(): at once after a report (`last` false:
// a fetch follows), or as the forecast's last step when no fetch is made.
struct ReadForecastCopy
{
    bool last = false;
};

// Download the forecast into its copy, then read the copy and hand both to forecastArrived().
struct FetchForecast
{
};

// Merge the report into the history.
struct MergeIntoHistory
{
    std::shared_ptr<const LoadedReport> report;
};

// Read a longer range from the history (after the merges asked before it) and hand it to
// historyRead() with `serial`.
struct ReadHistory
{
    HistoryRange range = HistoryRange::All;
    quint64 serial = 0;
};

// Where an alert comes from. The measured values and the estimates share one kept state; the
// forecast keeps its own.
enum class AlertSource { Report, Forecast };

// One alert: keep what it alerted (so no program alerts the same crossing again), then send it.
struct SendAlert
{
    AlertSource source = AlertSource::Report;
    AlertMessage message;
    AlertState reportState;           // what to keep, for the report's alert
    ForecastAlertState forecastState; // what to keep, for the forecast's
};

// Keep a choice in the settings file.
struct SaveRange
{
    HistoryRange range = HistoryRange::Report;
};
struct SaveWatchSettings
{
    WatchSettings settings;
};

// Show a failure the user must see at once (a press whose copy cannot be read, or only in part).
struct ShowFailure
{
    QString message;
};

using Effect = std::variant<FetchReport, ReadForecastCopy, FetchForecast, MergeIntoHistory, ReadHistory,
                            SendAlert, SaveRange, SaveWatchSettings, ShowFailure>;

} // namespace kp
