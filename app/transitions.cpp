#include "app/transitions.h"

#include "app/alert.h"
#include "app/forecastalert.h"
#include "app/forecastnotice.h"
#include "app/forecastpoints.h"
#include "app/schedule.h"
#include "app/summary.h"
#include "platform/failure.h"
#include "report/stormscale.h"

#include <cmath>
#include <utility>

namespace kp {
namespace {

const QString kImportCancelled =
    QStringLiteral("The import of the Kp record was cancelled; the history is as it was.");
const QString kSeeTheRecord = QStringLiteral(" Choose \"All\" (Ctrl+3) to see it.");

// A step with one effect (a vector built from a braced list of variants of Qt strings trips GCC's
// uninitialised-use warning).
Step withEffect(ViewerModel model, Effect effect)
{
    Step step{std::move(model), {}};
    step.effects.emplace_back(std::move(effect));
    return step;
}

// Each line of the notice as it is composed now.
bool noticeHolds(const NoticeModel& notice, const QString& line)
{
    if (notice.download.text.split(QLatin1Char('\n')).contains(line))
        return true;
    for (const NoticeLine& held : notice.lines) {
        if (held.text.split(QLatin1Char('\n')).contains(line))
            return true;
    }
    return false;
}

// A line added to the notice, once.
void addNoticeLine(ViewerModel& model, const QString& text, NoticeStyle style)
{
    if (text.isEmpty() || noticeHolds(model.notice, text))
        return;
    model.notice.lines.push_back({text, style});
}

void removeNoticeLine(ViewerModel& model, const QString& text)
{
    if (text.isEmpty())
        return;
    std::erase_if(model.notice.lines, [&](const NoticeLine& line) { return line.text == text; });
}

void startCheck(ViewerModel& model, CheckKind kind)
{
    model.watch.checking = kind;
    model.watch.issueBeforeCheck = shownIssue(model);
    model.watch.reportBeforeCheck = model.report != nullptr;
}

void scheduleNext(ViewerModel& model, const CheckResult& result, const QDateTime& now, int spread)
{
    if (!model.settings.refreshAutomatically) {
        model.watch.due = QDateTime();
        return;
    }
    // The spread is drawn once per slot: the ten-minute retries and the backoff keep the slot's.
    const QDateTime slot = nextSlot(now);
    if (slot != model.watch.spreadSlot) {
        model.watch.spreadSlot = slot;
        model.watch.spread = spread;
    }
    model.watch.due = nextCheckDue(now, result, model.watch.spread);
}

// After a check: `brought` is whether a report came from the network and is shown whole.
void checkEnded(ViewerModel& model, bool brought, const QDateTime& now, int spread)
{
    WatchState& watch = model.watch;
    if (brought) {
        watch.watching = true;
        watch.failuresInRow = 0;
        const bool newIssue = !watch.reportBeforeCheck || shownIssue(model) != watch.issueBeforeCheck;
        scheduleNext(model, {shownIssue(model), newIssue, 0}, now, spread);
    } else if (watch.watching) {
        ++watch.failuresInRow;
        scheduleNext(model, {shownIssue(model), false, watch.failuresInRow}, now, spread);
    }
}

// The longer range chosen is read again (after the merges asked before it): at once when the
// store may be read, else once the window stands painted.
void requestHistoryRead(ViewerModel& model, std::vector<Effect>& effects)
{
    HistoryModel& history = model.history;
    if (history.range == HistoryRange::Report)
        return;
    history.reading = true;
    ++history.readAsked;
    if (history.painted)
        effects.emplace_back(ReadHistory{history.range, history.readAsked});
}

// The measured values' alert: decided on the newest value, sent once per crossing.
void considerAlert(ViewerModel& model, const AlertState& kept, std::vector<Effect>& effects)
{
    const std::vector<KIndexPoint>& points = reportPoints(model);
    const AlertThreshold threshold = model.settings.threshold;
    const AlertDecision decision = decideAlert(model.now, points, threshold, kept);
    // An alert shown in the summary line stays while the newest value is at the threshold.
    const std::optional<std::size_t> newest = latestKnownIndex(points);
    if (!newest || !threshold || stormLevel(points[*newest].y) < *threshold)
        model.alertLine.clear();
    if (decision.fire)
        effects.emplace_back(
            SendAlert{AlertSource::Report, alertMessage(decision, model.format), decision.nextState, {}});
}

void considerForecastAlert(ViewerModel& model, const ForecastAlertState& kept, std::vector<Effect>& effects)
{
    const KeptForecast& forecast = *model.forecast.kept;
    const AlertThreshold threshold = model.settings.threshold;
    const ForecastAlertDecision decision =
        decideForecastAlert(model.now, forecast.shown, forecast.copy.content.issued, threshold, kept);
    // An alert shown in the summary line stays while the forecast shown reaches the threshold.
    double highest = -1;
    for (const KIndexPoint& point : forecast.shown) {
        if (!std::isnan(point.y))
            highest = std::max(highest, point.y);
    }
    if (!threshold || highest < 0 || stormLevel(highest) < *threshold)
        model.forecast.alertLine.clear();
    if (decision.fire)
        effects.emplace_back(SendAlert{
            AlertSource::Forecast, forecastAlertMessage(decision, model.format), {}, decision.nextState});
}

// A report read (whole or in part) becomes the one shown: its alert, the forecast after it, and
// the history it goes into.
void showReport(ViewerModel& model, const LoadedReport& loaded, const AlertState& keptAlert,
                std::vector<Effect>& effects)
{
    model.report = std::make_shared<const LoadedReport>(loaded);
    if (loaded.whole())
        considerAlert(model, keptAlert, effects);
    // The kept forecast at once, placed after this report; then a fresh one, unless a fetch runs
    // (its forecast is placed after the newest report when it ends).
    if (!model.sources.forecast) {
        effects.emplace_back(ReadForecastCopy{true});
    } else {
        effects.emplace_back(ReadForecastCopy{false});
        if (!model.forecast.fetching) {
            model.forecast.fetching = true;
            effects.emplace_back(FetchForecast{});
        }
    }
    if (latestKnownIndex(loaded.content.points))
        effects.emplace_back(MergeIntoHistory{model.report});
    requestHistoryRead(model, effects);
}

// A scheduled check whose report did not come, or came but does not read whole: the report shown
// stays, and the notice says why and when the next try is.
Step scheduledCheckFailed(ViewerModel model, const QString& why, const ReportArrival& arrival)
{
    checkEnded(model, false, arrival.now, arrival.spread);
    model.notice = {{NoticeStyle::Failure, why + nextTryLine(model.watch.due, model.format)}, {}};
    return {std::move(model), {}};
}

} // namespace

Step pressed(ViewerModel model)
{
    // One check at a time: a press during a scheduled check starts nothing.
    if (model.watch.checking != CheckKind::None)
        return {std::move(model), {}};
    startCheck(model, CheckKind::Press);
    model.notice = {};
    return withEffect(std::move(model), FetchReport{false});
}

Step ticked(ViewerModel model, const QDateTime& now)
{
    model.now = now;
    if (model.watch.checking != CheckKind::None || !checkIsDue(now, model.watch.due))
        return {std::move(model), {}};
    startCheck(model, CheckKind::Scheduled);
    return withEffect(std::move(model), FetchReport{true});
}

Step reportArrived(ViewerModel model, const ReportArrival& arrival)
{
    const CheckKind kind = model.watch.checking;
    model.watch.checking = CheckKind::None;
    model.now = arrival.now;
    const Notice notice = arrival.fetched
                              ? downloadNotice(*arrival.fetched, arrival.copy, model.format, model.copyTime)
                              : Notice{};
    const LoadedReport& loaded = arrival.loaded;
    const bool fetched = arrival.fetched && arrival.fetched->ok();
    std::vector<Effect> effects;

    if (kind == CheckKind::Scheduled) {
        // No box: the chart and the day list keep the last good report whole.
        if (!fetched)
            return scheduledCheckFailed(std::move(model), notice.text, arrival);
        if (!loaded.whole()) {
            return scheduledCheckFailed(
                std::move(model),
                QStringLiteral("The new report could not be read: %1 The report shown is the last good one.")
                    .arg(withFullStop(failureBoxText(loaded.failure))),
                arrival);
        }
        model.notice = {notice, {}};
        showReport(model, loaded, arrival.keptAlert, effects);
        checkEnded(model, true, arrival.now, arrival.spread);
        return {std::move(model), std::move(effects)};
    }

    // A press: a copy that cannot be read changes nothing shown; one read in part shows the days
    // before where its reading stopped, and both say why in a box.
    model.notice = {notice, {}};
    if (!loaded.read) {
        effects.emplace_back(ShowFailure{loaded.failure});
        checkEnded(model, false, arrival.now, arrival.spread);
        return {std::move(model), std::move(effects)};
    }
    if (notice.style == NoticeStyle::Failure)
        model.notice.download.text += copyIssueLine(loaded.issued, model.format);
    showReport(model, loaded, arrival.keptAlert, effects);
    if (!loaded.whole())
        effects.emplace_back(ShowFailure{loaded.failure});
    // Only a report that came from the network and was read whole counts as a successful check.
    checkEnded(model, fetched && loaded.whole(), arrival.now, arrival.spread);
    return {std::move(model), std::move(effects)};
}

Step forecastArrived(ViewerModel model, const ForecastArrival& arrival)
{
    model.now = arrival.now;
    model.forecast.kept =
        std::make_shared<const KeptForecast>(placeForecast(arrival.copy, reportPoints(model), model.format));
    if (arrival.fetched)
        model.forecast.fetching = false;
    std::vector<Effect> effects;
    if (!arrival.last)
        return {std::move(model), std::move(effects)};
    const KeptForecast& kept = *model.forecast.kept;
    model.forecast.notice = forecastNotice(arrival.fetched ? &*arrival.fetched : nullptr, kept.copy,
                                           !kept.shown.empty(), model.format);
    considerForecastAlert(model, arrival.keptAlert, effects);
    return {std::move(model), std::move(effects)};
}

Step historyRead(ViewerModel model, HistoryArrival arrival)
{
    HistoryTaskResult& result = arrival.result;
    addNoticeLine(model, result.storeNotice, NoticeStyle::Failure);
    for (const QString& failure : result.failures)
        addNoticeLine(model, failure, NoticeStyle::Failure);
    HistoryModel& history = model.history;
    // A read for a range no longer chosen, or read again since it was asked, is passed over.
    if (arrival.serial && *arrival.serial == history.readAsked && history.range != HistoryRange::Report) {
        history.reading = false;
        if (result.shown) {
            history.shown = std::make_shared<const ShownHistory>(std::move(*result.shown));
            model.drawn = history.range;
        }
    }
    return {std::move(model), {}};
}

Step rangeChosen(ViewerModel model, HistoryRange range)
{
    if (range == model.history.range)
        return {std::move(model), {}};
    std::vector<Effect> effects;
    effects.emplace_back(SaveRange{range});
    model.history.range = range;
    if (range == HistoryRange::Report) {
        model.drawn = HistoryRange::Report;
        model.history.reading = false;
    } else {
        // The chart keeps what it shows until the range is read.
        requestHistoryRead(model, effects);
    }
    return {std::move(model), std::move(effects)};
}

Step firstPainted(ViewerModel model)
{
    HistoryModel& history = model.history;
    if (history.painted)
        return {std::move(model), {}};
    history.painted = true;
    std::vector<Effect> effects;
    if (history.range != HistoryRange::Report && history.reading)
        effects.emplace_back(ReadHistory{history.range, history.readAsked});
    return {std::move(model), std::move(effects)};
}

Step importStarted(ViewerModel model)
{
    removeNoticeLine(model, model.history.importLine);
    model.history.importLine.clear();
    model.history.importing = true;
    return {std::move(model), {}};
}

Step importEnded(ViewerModel model, const ImportOutcome& outcome, const QString& storeNotice)
{
    model.history.importing = false;
    addNoticeLine(model, storeNotice, NoticeStyle::Failure);
    // Network failures and all go to the notice, as a press's do.
    NoticeStyle style = NoticeStyle::Quiet;
    QString& line = model.history.importLine;
    if (outcome.ok()) {
        line = importDoneText(outcome);
        if (model.history.range == HistoryRange::Report)
            line += kSeeTheRecord;
    } else if (outcome.cancelled) {
        line = kImportCancelled;
    } else {
        line = outcome.failure;
        style = NoticeStyle::Failure;
    }
    addNoticeLine(model, line, style);
    std::vector<Effect> effects;
    requestHistoryRead(model, effects);
    return {std::move(model), std::move(effects)};
}

Step alertDelivered(ViewerModel model, AlertSource source, const AlertMessage& message, bool delivered)
{
    QString& line = source == AlertSource::Forecast ? model.forecast.alertLine : model.alertLine;
    line = delivered ? QString() : alertLineText(message.summary);
    return {std::move(model), {}};
}

Step downloadsStopped(ViewerModel model)
{
    model.watch.checking = CheckKind::None;
    model.forecast.fetching = false;
    return {std::move(model), {}};
}

Step settingsChosen(ViewerModel model, const WatchSettings& settings, const QDateTime& now, int spread)
{
    const bool refreshTurnedOn = settings.refreshAutomatically && !model.settings.refreshAutomatically;
    model.settings = settings;
    model.now = now;
    if (!settings.refreshAutomatically)
        model.watch.due = QDateTime();
    else if (refreshTurnedOn && model.watch.watching)
        scheduleNext(model, {shownIssue(model), true, 0}, now, spread);
    return withEffect(std::move(model), SaveWatchSettings{settings});
}

} // namespace kp
