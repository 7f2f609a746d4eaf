// Draws a model (app/viewermodel.h) onto the window: the K-index curve (the report's or a longer
// range's), the reference lines' length, the forecast as `Series5` (on the chart only while one is
// shown in the report's view), the now line, the title, the day list, the summary and the notices.
// Switching ranges is drawing another model. What is drawn is remembered by the objects it came
// from, so a model that changed elsewhere redraws nothing here: the long curve is built once per
// read. It never touches the markers (`Series4`), the status bar or the readout state: the readout
// keeps its own rules.
#pragma once

#include "app/viewermodel.h"
#include "chart/chart.h"
#include "chart/lineseries.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <memory>
#include <optional>

namespace kp {

class ViewerPresenter
{
public:
    // What it draws on. `forecast` is the window's `Series5` pointer, which it sets while a forecast
    // is shown and nulls otherwise. The reference lines are taken as the form's creation drew them.
    struct Parts
    {
        Chart& chart;
        LineSeries& curve;
        LineSeries& normal;
        LineSeries& critical;
        LineSeries*& forecast;
        QPlainTextEdit& dayList;
        QLabel& summary;
        QLabel& notice;
        QLabel& forecastNotice;
    };

    explicit ViewerPresenter(const Parts& parts);

    void present(const ViewerModel& model);

    // How often the K-index curve was drawn anew: a model that changed something else draws none.
    int curveBuilds() const { return curveBuilds_; }

private:
    struct ReferenceLine
    {
        LineSeries& series;
        double level = 0;
        TColor color = 0;
    };

    void drawCurve(const ViewerModel& model);
    void drawForecast(const ViewerModel& model);
    void drawReferenceLines(const ViewerModel& model);
    void drawTitle(HistoryRange range);
    void drawTexts(const ViewerModel& model);

    Parts parts_;
    ReferenceLine normal_;
    ReferenceLine critical_;
    int referenceLastX_ = 0;  // the reference lines' last X as the form's creation drew them
    QString reportTitleLine_; // the title's first line in the report's view, as the form has it

    // What is drawn, by what it was drawn from.
    std::optional<HistoryRange> drawnRange_;
    std::shared_ptr<const void> drawnCurve_;
    std::shared_ptr<const LoadedReport> drawnDays_;
    std::shared_ptr<const KeptForecast> drawnForecast_;
    std::optional<std::pair<bool, int>> drawnLines_; // dense (the report's view) or two points; last X
    int curveBuilds_ = 0;
};

} // namespace kp
