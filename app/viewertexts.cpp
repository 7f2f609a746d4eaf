/*
 * Derives what is displayed from the model: the summary's parts, the composed notice, the CSV rows
 * and the span of the drawn history. Each result is computed afresh and the model stays unchanged.
 */
#include "app/viewertexts.h"

namespace kp {

std::optional<Summary> summaryOf(const ViewerModel& model)
{
    if (!model.report)
        return std::nullopt;
    Summary summary = buildSummary(model.report->issued, reportPoints(model), model.now, model.format,
                                   forecastPoints(model));
    // Only a scheduled check counts as checking here; during a press the due time stays.
    summary.watch = watchText(model.watch.due, model.watch.checking == CheckKind::Scheduled, model.format);
    summary.alert = model.alertLine;
    summary.forecastAlert = model.forecast.alertLine;
    summary.history = historyLine(model);
    addNowPart(summary, model);
    return summary;
}

void addNowPart(Summary& summary, const ViewerModel& model)
{
    if (!model.nowcast.reading)
        return;
    const NowSummaryLine line = nowLine(*model.nowcast.reading, model.now, model.format, model.nowCharacters);
    summary.now = line.text;
    summary.nowEstimate = line.estimate;
    summary.nowColor = line.color;
    summary.nowShort = line.shortText;
    summary.nowAlert = model.nowcast.alertLine;
}

QString historyLine(const ViewerModel& model)
{
    const HistoryModel& history = model.history;
    if (history.range == HistoryRange::Report)
        return QString();
    // After a switch, `shown` can still hold the former range until the new read arrives, so it is
    // not described.
    const ShownHistory* shown =
        history.shown && history.shown->range == history.range ? history.shown.get() : nullptr;
    // During a repeated read the earlier text stays only if it shows the record; otherwise the
    // reading text replaces it.
    if (shown && (shown->recordShown || !history.reading))
        return shownHistoryText(*shown);
    return history.reading ? readingHistoryText() : QString();
}

Notice noticeOf(const ViewerModel& model)
{
    Notice notice = model.notice.download;
    if (notice.text.isEmpty())
        notice.style = NoticeStyle::None;
    for (const NoticeLine& line : model.notice.lines) {
        // The first line fills an empty notice with its own style, so a quiet one stays quiet;
        // later lines can raise the style to Failure but never lower it.
        if (notice.text.isEmpty()) {
            notice = {line.style, line.text};
            continue;
        }
        notice.text += QLatin1Char('\n') + line.text;
        if (line.style == NoticeStyle::Failure)
            notice.style = NoticeStyle::Failure;
    }
    return notice;
}

std::vector<CsvRow> csvRows(const ViewerModel& model)
{
    if (model.drawn != HistoryRange::Report)
        return {};
    std::vector<CsvRow> rows = reportRows(reportPoints(model));
    const std::vector<CsvRow> ahead = forecastRows(forecastPoints(model));
    rows.insert(rows.end(), ahead.begin(), ahead.end());
    return rows;
}

std::optional<HistorySpanAsked> drawnHistorySpan(const ViewerModel& model)
{
    const ShownHistory* shown = drawnHistory(model);
    if (model.drawn == HistoryRange::Report || !shown || shown->columns.empty())
        return std::nullopt;
    // Moments are interval starts, so one interval is added: a last value at 12:00 ends the span
    // at 15:00.
    return HistorySpanAsked{shown->columns.moments.front(), shown->columns.moments.back() + kKpIntervalSeconds};
}

} // namespace kp
