/*
 * Switches one chart between a report and a longer range by copying the series' points out,
 * redrawing the same Series objects, and copying the points back. keepReportView has to run before
 * showHistory, which takes the height and colour of the reference lines from the kept copies, not
 * from the chart. While kept_ is true, later calls can refresh parts of the copy;
 * restoreReportView writes it back and clears kept_, so a second restore does nothing. Each copy
 * holds a plain pointer to its series, so the series must still exist when it is restored.
 */
#include "viewer/rangeview.h"

#include <algorithm>
#include <cmath>

namespace kp {
namespace {

const QString kYearTitleLine = QStringLiteral("График геомагнитной активности за последний год");
const QString kAllTitleLine = QStringLiteral("График геомагнитной активности с 1932 года");

// The curve of a longer range: the report's own colour.
constexpr TColor kHistoryPointColor = clLime;

} // namespace

// The report's first title line is copied here, before setTitle can overwrite it in the chart;
// value(0) gives an empty string when the title has no lines.
RangeView::RangeView(Chart& chart, Series& curve, Series& normal, Series& critical, Series& markers)
    : chart_(chart), curve_(curve), normal_(normal), critical_(critical), markers_(markers),
      reportTitleLine_(chart.look().title.value(0))
{
}

RangeView::KeptSeries RangeView::keep(Series& series)
{
    KeptSeries kept;
    kept.series = &series;
    kept.x = series.xValues();
    kept.y = series.yValues();
    kept.labels.reserve(std::size_t(series.count()));
    kept.colors.reserve(std::size_t(series.count()));
    for (int i = 0; i < series.count(); ++i) {
        kept.labels.push_back(series.label(i));
        kept.colors.push_back(series.colorAt(i));
    }
    return kept;
}

void RangeView::restore(const KeptSeries& kept)
{
    Series& series = *kept.series;
    series.clear();
    // Appended in index order, each X set as it was: also a series whose X the readout moved out
    // of order comes back as it was.
    for (std::size_t i = 0; i < kept.x.size(); ++i) {
        const int at = series.addValue(kept.y[i], kept.labels[i], kept.colors[i]);
        if (series.x(at) != kept.x[i])
            series.setX(at, kept.x[i]);
    }
}

std::vector<Series*> RangeView::laterSeries() const
{
    std::vector<Series*> later;
    bool afterMarkers = false;
    for (int i = 0; i < chart_.seriesCount(); ++i) {
        Series* series = chart_.series(i);
        if (afterMarkers)
            later.push_back(series);
        // The flag changes after the push, so markers_ itself is left out: with markers_ at index
        // 3 of 6 series, the result is series 4 and 5.
        afterMarkers = afterMarkers || series == &markers_;
    }
    return later;
}

void RangeView::keepLater()
{
    laterKept_.clear();
    for (Series* series : laterSeries())
        laterKept_.push_back(keep(*series));
    nowLineKept_ = chart_.nowLine();
}

void RangeView::keepReportView()
{
    curveKept_ = keep(curve_);
    normalKept_ = keep(normal_);
    criticalKept_ = keep(critical_);
    markersKept_ = keep(markers_);
    keepLater();
    kept_ = true;
}

void RangeView::keepRedrawnReportView()
{
    if (!kept_) {
        keepReportView();
        return;
    }
    // After showHistory the markers sit at 0 and the reference lines have the history's length, so
    // the copies of those made earlier are left alone.
    curveKept_ = keep(curve_);
    keepLater();
}

void RangeView::keepLaterSeries()
{
    if (kept_)
        keepLater();
}

void RangeView::restoreReportView()
{
    if (!kept_)
        return;
    restore(curveKept_);
    restore(normalKept_);
    restore(criticalKept_);
    // The markers keep their places in the list; their points go back where they were.
    for (std::size_t i = 0; i < markersKept_.x.size() && int(i) < markers_.count(); ++i) {
        // The loop ends at the smaller of the two counts, so no index goes past the markers that
        // exist now.
        markers_.setX(int(i), markersKept_.x[i]);
        markers_.setY(int(i), markersKept_.y[i]);
    }
    for (const KeptSeries& later : laterKept_)
        restore(later);
    chart_.setNowLine(nowLineKept_);
    chart_.undoZoom();
    kept_ = false;
}

void RangeView::showHistory(const ShownHistory* shown, bool resetZoom)
{
    curve_.clear();
    const std::size_t count = shown ? shown->columns.size() : 0;
    for (std::size_t i = 0; i < count; ++i)
        curve_.addValue(shown->columns.values[i], shown->labels[i], kHistoryPointColor);

    // The lines reach one step past the last point, as the report's do; with nothing stored, as
    // far as the report's.
    const double reportEnd = normalKept_.x.empty() ? 0 : normalKept_.x.back();
    // With 8 values the lines end at X = 8; with none they end at the last X of the kept normal
    // line, or at 0 if that was empty too.
    const double end = count > 0 ? double(count) : reportEnd;
    for (const KeptSeries* line : {&normalKept_, &criticalKept_}) {
        Series& series = *line->series;
        series.clear();
        if (line->y.empty())
            continue;
        // Two points at the kept line's first Y make a level line of any length; the check above
        // keeps front() off an empty vector.
        series.addXY(0, line->y.front(), QString(), line->colors.front());
        series.addXY(end, line->y.front(), QString(), line->colors.front());
    }
    for (Series* later : laterSeries())
        later->clear();
    chart_.setNowLine(std::nullopt);
    for (int i = 0; i < markers_.count(); ++i) {
        markers_.setX(i, 0);
        markers_.setY(i, 0);
    }
    if (resetZoom)
        chart_.undoZoom();
}

QString RangeView::titleLine(HistoryRange range) const
{
    switch (range) {
    case HistoryRange::Year:
        return kYearTitleLine;
    case HistoryRange::All:
        return kAllTitleLine;
    case HistoryRange::Report:
        break;
    }
    return reportTitleLine_;
}

void RangeView::setTitle(HistoryRange range)
{
    QStringList lines = chart_.look().title;
    // The assignment below needs an element at index 0; title lines after the first are kept.
    if (lines.isEmpty())
        lines << QString();
    lines[0] = titleLine(range);
    chart_.setTitle(lines);
}

} // namespace kp
