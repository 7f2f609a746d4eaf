#include "viewer/presenter.h"

#include "app/forecastpoints.h"
#include "app/pointerline.h"
#include "app/viewertexts.h"
#include "platform/escapedtext.h"
#include "platform/kpinterval.h"
#include "readout/readoutchart.h"
#include "report/stormscale.h"
#include "viewer/summaryview.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace kp {
namespace {

const QString kYearTitleLine = QStringLiteral("График геомагнитной активности за последний год");
const QString kAllTitleLine = QStringLiteral("График геомагнитной активности с 1932 года");

// The curve of a longer range: the report's own colour.
constexpr TColor kHistoryPointColor = clLime;
// A longer range is drawn for reading where a pixel column holds more than kColumnSummaryPoints
// values (X counts three-hour intervals): its mean per column as the line, its highest as a mark.
// The storm scale's colours are made to be read on the window's light panel: lightened by this
// (per cent, as QColor::lighter takes it) they stand out on the chart's black.
constexpr int kMarkLighter = 170;

// The colour of a column's highest value on a longer range: from G1 on its storm level's colour,
// below it the curve's own (an invalid colour).
QColor highestMarkColor(double highest)
{
    const StormLevel level = stormLevel(highest);
    return level >= StormLevel::G1 ? stormLevelColor(level).lighter(kMarkLighter) : QColor();
}

const QString kForecastTitle = QStringLiteral("Forecast");
// NOAA's estimates: dotted, never taken for measured values or the forecast.
const QString kEstimatedTitle = QStringLiteral("Estimated");
constexpr TColor kEstimatedColor = clFuchsia;
constexpr Qt::PenStyle kEstimatedPen = Qt::DotLine;
// Dashed, so that it is never taken for measured values.
constexpr Qt::PenStyle kForecastPen = Qt::DashLine;

// The notice's looks: a failure stands out, a note on how the report came does not.
const QString kFailureNoticeStyle = QStringLiteral("background: #fff3c4; color: #3a2a00;");
const QString kQuietNoticeStyle = QStringLiteral("background: #eef1f4; color: #3c4650;");

// A notice: plain text (the form says so), so a server's words in a reason never read as markup,
// with their control characters escaped.
void setNotice(QLabel& label, const QString& text)
{
    const QString shown = escapedControls(text, LineBreaks::Kept);
    if (label.text() != shown)
        label.setText(shown);
    label.setVisible(!text.isEmpty());
}

// What the chart's accessible description says before the range it shows: the latest value and its
// level ("Latest Kp 5- at 01.11.23 12:00 UTC, G1 minor storm."); nothing before any report.
QString chartDescription(const std::optional<Summary>& summary)
{
    if (!summary || summary->latest.isEmpty())
        return {};
    QString text = summary->latest;
    if (!summary->level.isEmpty())
        text += QStringLiteral(", ") + summary->level;
    return text + QLatin1Char('.');
}

} // namespace

ViewerPresenter::ViewerPresenter(const Parts& parts)
    : parts_(parts), normal_{parts.normal, parts.normal.count() ? parts.normal.y(0) : 0,
                             parts.normal.count() ? parts.normal.colorAt(0) : clDefault},
      critical_{parts.critical, parts.critical.count() ? parts.critical.y(0) : 0,
                parts.critical.count() ? parts.critical.colorAt(0) : clDefault},
      referenceLastX_(parts.normal.count() - 1), reportTitleLine_(parts.chart.look().title.value(0))
{
}

void ViewerPresenter::present(const ViewerModel& model)
{
    const bool rangeChanged = drawnRange_ != model.drawn;
    drawCurve(model);
    drawForecast(model);
    drawEstimates(model);
    drawReferenceLines(model);
    // The now line: where now is on the report's curve; a longer range has none (its X is not the
    // report's).
    parts_.chart.setNowLine(model.drawn == HistoryRange::Report ? reportChartX(reportPoints(model), model.now)
                                                                : std::nullopt);
    if (rangeChanged) {
        drawTitle(model.drawn);
        // Another range starts with the automatic ranges; the same range drawn again keeps a zoom.
        if (drawnRange_)
            parts_.chart.undoZoom();
        drawnRange_ = model.drawn;
    }
    drawTexts(model);
}

void ViewerPresenter::drawCurve(const ViewerModel& model)
{
    LineSeries& curve = parts_.curve;
    if (model.report != drawnDays_) {
        drawnDays_ = model.report;
        parts_.dayList.setPlainText(model.report ? model.report->content.dayLines.join(QLatin1Char('\n'))
                                                 : QString());
    }
    if (model.drawn == HistoryRange::Report) {
        if (drawnRange_ == HistoryRange::Report && drawnCurve_ == model.report)
            return;
        drawnCurve_ = model.report;
        ++curveBuilds_;
        curve.setSummarised(0, {});
        parts_.chart.bottomAxis().setCalendar({});
        curve.clear();
        for (const KIndexPoint& point : reportPoints(model))
            curve.addValue(point.y, point.label, point.color);
        return;
    }
    const ShownHistory* shown = drawnHistory(model);
    const std::shared_ptr<const void> source = shown ? model.history.shown : nullptr;
    if (drawnRange_ == model.drawn && drawnCurve_ == source && (source || curve.count() == 0))
        return;
    drawnCurve_ = source;
    ++curveBuilds_;
    // The column means and highest values over long spans, and calendar labels on the bottom axis.
    curve.setSummarised(kColumnSummaryPoints, highestMarkColor);
    parts_.chart.bottomAxis().setCalendar(
        shown && !shown->columns.empty()
            ? CalendarScale{shown->columns.moments.front(), double(kKpIntervalSeconds)}
            : CalendarScale{});
    if (!shown) {
        curve.clear();
        return;
    }
    // Given whole: X is the column's index (as the report's view counts its points), the values
    // copied in at once, one colour, and the labels made only for those the chart reads.
    std::vector<double> x(shown->columns.size());
    std::iota(x.begin(), x.end(), 0.0);
    curve.setPoints(std::move(x), shown->columns.values, kHistoryPointColor,
                    shownHistoryLabels(*shown, model.format));
}

void ViewerPresenter::drawForecast(const ViewerModel& model)
{
    LineSeries*& series = parts_.forecast;
    const std::vector<KIndexPoint>& points = forecastPoints(model);
    if (model.drawn != HistoryRange::Report || points.empty()) {
        if (series) {
            parts_.chart.removeSeries(series);
            series = nullptr;
        }
        drawnForecast_.reset();
        return;
    }
    if (series && drawnForecast_ == model.forecast.kept)
        return;
    if (!series) {
        series = addNamedSeries<LineSeries>(parts_.chart, "Series5", kForecastColor);
        series->setTitle(kForecastTitle);
        series->setPenStyle(kForecastPen);
    }
    drawnForecast_ = model.forecast.kept;
    series->clear();
    for (const KIndexPoint& point : points)
        series->addXY(point.x, point.y, point.label, point.color);
}

void ViewerPresenter::removeEstimates()
{
    if (estimated_)
        parts_.chart.removeSeries(estimated_);
    estimated_ = nullptr;
    drawnEstimates_.clear();
}

void ViewerPresenter::drawEstimates(const ViewerModel& model)
{
    std::vector<KIndexPoint> points;
    if (model.drawn == HistoryRange::Report)
        points = estimatePoints(reportPoints(model), estimates(model), model.now);
    if (points.empty()) {
        removeEstimates();
        return;
    }
    // After Series5 while that is shown: a forecast added since moves it behind.
    if (estimated_ && parts_.forecast) {
        int forecastIndex = -1;
        int estimatedIndex = -1;
        for (int i = 0; i < parts_.chart.seriesCount(); ++i) {
            forecastIndex = parts_.chart.series(i) == parts_.forecast ? i : forecastIndex;
            estimatedIndex = parts_.chart.series(i) == estimated_ ? i : estimatedIndex;
        }
        if (estimatedIndex < forecastIndex)
            removeEstimates();
    }
    const auto same = [](const KIndexPoint& a, const KIndexPoint& b) { return a.x == b.x && a.y == b.y; };
    if (estimated_ &&
        std::equal(points.begin(), points.end(), drawnEstimates_.begin(), drawnEstimates_.end(), same))
        return;
    if (!estimated_) {
        estimated_ = addNamedSeries<LineSeries>(parts_.chart, "Series6", kEstimatedColor);
        estimated_->setTitle(kEstimatedTitle);
        estimated_->setPenStyle(kEstimatedPen);
    }
    estimated_->clear();
    for (const KIndexPoint& point : points)
        estimated_->addXY(point.x, point.y, QString(), kEstimatedColor);
    drawnEstimates_ = std::move(points);
}

void ViewerPresenter::drawReferenceLines(const ViewerModel& model)
{
    // The report's view: the lines as the form's creation drew them (X = 0, 1, 2, ..., one point a
    // step), on over the forecast when it reaches further. A longer range: from the first point to
    // one step past the last, as in the report's view; with nothing stored, as far as the report's.
    const bool dense = model.drawn == HistoryRange::Report;
    int last = referenceLastX_;
    if (dense) {
        const std::vector<KIndexPoint>& forecast = forecastPoints(model);
        if (!forecast.empty())
            last = std::max(last, int(std::ceil(forecast.back().x)));
    } else if (const ShownHistory* shown = drawnHistory(model); shown && !shown->columns.empty()) {
        last = int(shown->columns.size());
    }
    const std::pair<bool, int> wanted{dense, last};
    if (drawnLines_ == wanted)
        return;
    const bool wasDense = drawnLines_ ? drawnLines_->first : true;
    drawnLines_ = wanted;
    for (ReferenceLine* line : {&normal_, &critical_}) {
        LineSeries& series = line->series;
        if (!dense) {
            series.clear();
            series.addXY(0, line->level, QString(), line->color);
            series.addXY(last, line->level, QString(), line->color);
            continue;
        }
        // Each line goes on with its own points as the form's creation adds them; a shorter one, or
        // one of a longer range's, is drawn anew.
        if (!wasDense || series.count() - 1 > last)
            series.clear();
        for (int i = series.count(); i <= last; ++i)
            series.addValue(line->level, QString(), line->color);
    }
}

void ViewerPresenter::drawTitle(HistoryRange range)
{
    QStringList lines = parts_.chart.look().title;
    if (lines.isEmpty())
        lines << QString();
    switch (range) {
    case HistoryRange::Year:
        lines[0] = kYearTitleLine;
        break;
    case HistoryRange::All:
        lines[0] = kAllTitleLine;
        break;
    case HistoryRange::Report:
        lines[0] = reportTitleLine_;
        break;
    }
    parts_.chart.setTitle(lines);
}

void ViewerPresenter::drawTexts(const ViewerModel& model)
{
    const std::optional<Summary> summary = summaryOf(model);
    QString summaryText;
    if (summary) {
        summaryText = summaryRichText(*summary);
    } else {
        Summary now;
        addNowPart(now, model);
        summaryText = idleSummaryRichText(historyLine(model), now);
    }
    if (parts_.summary.text() != summaryText)
        parts_.summary.setText(summaryText);
    if (const QString description = chartDescription(summary); parts_.chart.accessibleDescription() != description)
        parts_.chart.setAccessibleDescription(description);

    const Notice notice = noticeOf(model);
    const QString& style = notice.style == NoticeStyle::Quiet ? kQuietNoticeStyle : kFailureNoticeStyle;
    if (parts_.notice.styleSheet() != style)
        parts_.notice.setStyleSheet(style);
    setNotice(parts_.notice, notice.text);
    setNotice(parts_.forecastNotice, model.forecast.notice);
}

} // namespace kp
