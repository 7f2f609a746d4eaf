// The only ways the model of app/viewermodel.h changes: pure functions of the model and what
// happened (a press, a tick of the clock, a download and the copy read after it, a forecast, a
// history read, a range chosen, an import, an alert delivered or not, new settings), each giving
// the new model and the effects to carry out (app/effects.h). Every "now" and every random spread
// comes in as an argument, so each decision is a row in a table test.
#pragma once

#include "app/effects.h"
#include "app/historyimport.h"
#include "app/historytask.h"
#include "app/viewermodel.h"
#include "fetch/fetchchain.h"

#include <optional>
#include <vector>

namespace kp {

struct Step
{
    ViewerModel model;
    std::vector<Effect> effects;
};

// The button (or F5, or "Check now"): a check, unless one runs.
Step pressed(ViewerModel model);

// The clock's tick: the now line moves on, and a scheduled check starts when it is due.
Step ticked(ViewerModel model, const QDateTime& now);

// What a check brought: the download's outcome (none when no download was tried: the command
// line's --offline), the copy's state after it, and the copy as read after it.
struct ReportArrival
{
    std::optional<FetchOutcome> fetched;
    CopyState copy;
    LoadedReport loaded;
    QDateTime now;
    int spread = 0;       // a spread drawn for the next slot; kept only when that slot is new
    AlertState keptAlert; // the settings file's, read just now (another program may have alerted)
};
Step reportArrived(ViewerModel model, const ReportArrival& arrival);

// The forecast's copy, read at once after a report (`last` false) or after its fetch, or when none
// is made (`last` true: the notice says why none is shown, and the forecast may alert).
struct ForecastArrival
{
    std::optional<FetchOutcome> fetched; // the fetch's outcome; none when none was made
    LoadedForecast copy;
    bool last = true;
    QDateTime now;
    ForecastAlertState keptAlert; // the settings file's, read just now
};
Step forecastArrived(ViewerModel model, const ForecastArrival& arrival);

// What a task of the history brought: what the merges and the opening said, and the range read
// for the ReadHistory effect with `serial` (none when the task only merged).
struct HistoryArrival
{
    HistoryTaskResult result;
    std::optional<quint64> serial;
};
Step historyRead(ViewerModel model, HistoryArrival arrival);

// The range chosen (the choice box, Ctrl+1/2/3).
Step rangeChosen(ViewerModel model, HistoryRange range);

// The window has been painted once: the store may be read now.
Step firstPainted(ViewerModel model);

// The record's import starts, and ends (merged, failed or cancelled).
Step importStarted(ViewerModel model);
Step importEnded(ViewerModel model, const ImportOutcome& outcome, const QString& storeNotice);

// A notification service took an alert, or none did (then the summary line shows it).
Step alertDelivered(ViewerModel model, AlertSource source, const AlertMessage& message, bool delivered);

// The window closes: the downloads running were stopped and bring nothing.
Step downloadsStopped(ViewerModel model);

// The user's choices changed (the settings dialog).
Step settingsChosen(ViewerModel model, const WatchSettings& settings, const QDateTime& now, int spread);

} // namespace kp
