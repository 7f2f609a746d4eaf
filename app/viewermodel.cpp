/*
 * Builds the first model and looks up the report, forecast and history shown in any later one.
 * While a part is not there yet, the lookups answer with an empty list, nullopt, NaN or null.
 */
#include "app/viewermodel.h"

#include "app/summary.h"

#include <limits>

namespace kp {
namespace {

// Outlives each call, so the point lookups can return a reference to it when nothing is loaded.
const std::vector<KIndexPoint> kNoPoints;

} // namespace

ViewerModel initialModel(const WatchSettings& settings, HistoryRange range, const FormatSettings& format,
                         const QDateTime& now)
{
    ViewerModel model;
    model.format = format;
    model.settings = settings;
    model.now = now;
    model.history.range = range;
    model.drawn = range;
    // A longer range chosen at start is read once the window stands painted.
    model.history.reading = range != HistoryRange::Report;
    // Serial 1 belongs to the read that firstPainted sends; historyRead accepts only an answer
    // whose serial equals this count.
    model.history.readAsked = model.history.reading ? 1 : 0;
    return model;
}

const std::vector<KIndexPoint>& reportPoints(const ViewerModel& model)
{
    return model.report ? model.report->content.points : kNoPoints;
}

const std::vector<KIndexPoint>& forecastPoints(const ViewerModel& model)
{
    return model.forecast.kept ? model.forecast.kept->shown : kNoPoints;
}

std::optional<QDateTime> shownIssue(const ViewerModel& model)
{
    return model.report ? model.report->issued : std::nullopt;
}

double newestValue(const ViewerModel& model)
{
    const std::vector<KIndexPoint>& points = reportPoints(model);
    const std::optional<std::size_t> newest = latestKnownIndex(points);
    return newest ? points[*newest].y : std::numeric_limits<double>::quiet_NaN();
}

const ShownHistory* drawnHistory(const ViewerModel& model)
{
    // At a start with a longer range, `drawn` is set before anything has been read.
    if (model.drawn == HistoryRange::Report || !model.history.shown ||
        model.history.shown->range != model.drawn)
        return nullptr;
    return model.history.shown.get();
}

} // namespace kp
