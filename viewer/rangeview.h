// The chart's two kinds of view. The report's 30 days are what the load draws (the K-index curve,
// the reference lines, whatever the load adds after the markers, the now line); a longer range is
// the history's values as the K-index curve at the same three-hour spacing, with the reference
// lines across it. RangeView keeps the report's view while a longer range is shown and puts it
// back exactly, and draws a longer range. It knows the chart's series by their places: the curve,
// the two reference lines and the markers first (the readout addresses them by index), then the
// series a load adds after them, which belong to the report's view.
#pragma once

#include "app/historyrange.h"
#include "app/shownhistory.h"
#include "chart/chart.h"
#include "chart/series.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kp {

class RangeView
{
public:
    // `markers` is the chart's point series of the cursor markers; every series before it is a
    // line the history view redraws, every series after it belongs to the report's view alone.
    RangeView(Chart& chart, Series& curve, Series& normal, Series& critical, Series& markers);

    // Keeps the report's view as the chart shows it now (before a longer range is drawn).
    void keepReportView();
    // After the load drew a new report over a longer range: keeps the new report's curve, the
    // series after the markers and the now line, and leaves the kept reference lines and markers.
    void keepRedrawnReportView();
    // The report's view changed the series after the markers while a longer range is shown (the
    // forecast came, went or changed): keeps them as they are now, for the return to the report.
    void keepLaterSeries();
    // Puts the kept report's view back, the automatic ranges with it.
    void restoreReportView();

    // Draws a longer range: its values as the curve (gaps as gaps) with its labels, the reference
    // lines from the first point to one step past the last (as in the report's view), the series
    // after the markers empty, no now line, and the markers at the origin; `resetZoom` gives the
    // automatic ranges back (another range), else a zoom stays (the same range read again).
    // Nothing stored (`shown` null or empty) leaves the curve empty and the lines as long as the
    // report's.
    void showHistory(const ShownHistory* shown, bool resetZoom);

    // The title's first line for a range; the report's is the form description's own.
    QString titleLine(HistoryRange range) const;
    void setTitle(HistoryRange range);

private:
    struct KeptSeries
    {
        Series* series = nullptr;
        std::vector<double> x;
        std::vector<double> y;
        std::vector<QString> labels;
        std::vector<TColor> colors;
    };

    static KeptSeries keep(Series& series);
    static void restore(const KeptSeries& kept);
    // The series after the markers now.
    std::vector<Series*> laterSeries() const;
    void keepLater();

    Chart& chart_;
    Series& curve_;
    Series& normal_;
    Series& critical_;
    Series& markers_;
    QString reportTitleLine_;
    bool kept_ = false;
    KeptSeries curveKept_;
    KeptSeries normalKept_;
    KeptSeries criticalKept_;
    KeptSeries markersKept_;
    std::vector<KeptSeries> laterKept_;
    std::optional<double> nowLineKept_;
};

} // namespace kp
