// What the viewer shows, as one plain value: the report shown and how it came, the forecast after
// it, the range chosen and the history read for it, the notice, the alerts no service took, and
// the watch (the check running, the next one due). The window draws it (viewer/presenter.h) and
// the command line prints it; only the transitions of app/transitions.h change it. Copies are
// cheap: what is large (the report, the forecast, the history's columns) is shared and never
// changed once made, so a new value is a new object and "the same object" means "nothing changed".
#pragma once

#include "app/downloadnotice.h"
#include "app/forecastdownload.h"
#include "app/historyrange.h"
#include "app/reportload.h"
#include "app/settings.h"
#include "app/shownhistory.h"
#include "platform/formatsettings.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace kp {

// A line the history or the record's import added to the notice after the download's own text.
struct NoticeLine
{
    QString text;
    NoticeStyle style = NoticeStyle::Failure;

    bool operator==(const NoticeLine&) const = default;
};

// The notice above the day list: the last download's notice (with what the check added: the copy's
// issue time, the next try), then the lines added since.
struct NoticeModel
{
    Notice download;
    std::vector<NoticeLine> lines;
};

// Which check runs: none, a press (the busy pointer, failures in a box) or a scheduled check (quiet).
enum class CheckKind { None, Press, Scheduled };

// The watch: whether checks are scheduled, when the next one is due, and the check running.
struct WatchState
{
    bool watching = false; // a check brought a report: checks are scheduled from now on
    QDateTime due;         // the next check; invalid while none is due
    int failuresInRow = 0;
    QDateTime spreadSlot; // the slot the spread was drawn for: retries keep it
    int spread = 0;
    CheckKind checking = CheckKind::None;
    // What was shown when the running check started: a check brings a new issue or not.
    std::optional<QDateTime> issueBeforeCheck;
    bool reportBeforeCheck = false;
};

// The forecast after the report.
struct ForecastModel
{
    std::shared_ptr<const KeptForecast> kept; // the copy as last read, placed after the report; null before
    QString notice;        // why none (or an older one) is shown; empty when it simply came
    bool fetching = false; // a fetch runs: a report meanwhile starts no second one
    QString alertLine;     // the forecast's alert when no notification service took it
};

// The range chosen and the history read for it.
struct HistoryModel
{
    HistoryRange range = HistoryRange::Report; // the range chosen
    // The longer range last read (for shown->range), null before any. The chart shows it while its
    // range is the one drawn (see ViewerModel::drawn).
    std::shared_ptr<const ShownHistory> shown;
    bool painted = false;  // the window stands painted: the store may be read
    bool reading = false;  // a read of `range` is asked or runs
    quint64 readAsked = 0; // the last read asked; an answer to an earlier one is passed over
    bool importing = false;
    QString importLine; // what the last import added to the notice
};

// Where things come from: whether a source has an address at all.
struct ModelSources
{
    bool forecast = true; // the forecast is fetched after each report
};

struct ViewerModel
{
    FormatSettings format; // how texts write numbers and times
    CopyTime copyTime = CopyTime::Local;
    ModelSources sources;
    WatchSettings settings; // the user's choices
    QDateTime now;          // the clock at the last transition (the now line, the staleness)

    std::shared_ptr<const LoadedReport> report; // the report shown; null before the first
    NoticeModel notice;
    QString alertLine; // the measured values' alert when no notification service took it
    ForecastModel forecast;
    HistoryModel history;
    // The range the chart draws: the report's view, or a longer range once it has been read (the
    // chart keeps what it shows until then). At start it is the range chosen.
    HistoryRange drawn = HistoryRange::Report;
    WatchState watch;
};

// A first model: nothing shown, the range chosen, the user's choices; `now` the clock's.
ViewerModel initialModel(const WatchSettings& settings, HistoryRange range, const FormatSettings& format,
                         const QDateTime& now);

// The report's points shown; empty before any.
const std::vector<KIndexPoint>& reportPoints(const ViewerModel& model);
// The forecast points shown after the report; empty when none is.
const std::vector<KIndexPoint>& forecastPoints(const ViewerModel& model);
// The issue time of the report shown, when it gives one.
std::optional<QDateTime> shownIssue(const ViewerModel& model);
// The newest known value of the report shown; NaN when there is none.
double newestValue(const ViewerModel& model);
// The longer range the chart draws, once read; null in the report's view.
const ShownHistory* drawnHistory(const ViewerModel& model);

} // namespace kp
