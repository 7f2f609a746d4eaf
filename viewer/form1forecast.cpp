// The window's forecast: NOAA's three-day forecast after the report (app/forecastdownload.h), as
// `Series5` after the four series of the form description, the reference lines reaching as far,
// the now line, the summary's forecast part, the forecast's quiet notice and its alert
// (app/forecastalert.h).
#include "app/forecastalert.h"
#include "app/forecastnotice.h"
#include "app/forecastpoints.h"
#include "platform/application.h"
#include "platform/escapedtext.h"
#include "readout/readoutchart.h"
#include "report/stormscale.h"
#include "ui_form1.h"
#include "viewer/form1.h"

#include <QLabel>
#include <algorithm>
#include <cmath>

namespace {

const QString kForecastTitle = QStringLiteral("Forecast");
// Dashed, so that it is never taken for measured values.
constexpr Qt::PenStyle kForecastPen = Qt::DashLine;

} // namespace

void TForm1::setUpForecast()
{
    referenceLastX_ = Series2->count() - 1;
    connect(&forecastDownload_, &kp::Download::finished, this,
            [this](const kp::FetchOutcome& outcome) { kp::guarded([&] { forecastStepEnded(&outcome); }); });
    // The now line moves on with the watch's tick.
    connect(&watchTimer_, &QTimer::timeout, this, &TForm1::updateNowLine);
}

QString TForm1::forecastNotice() const
{
    return ui_->forecastNotice->isHidden() ? QString() : ui_->forecastNotice->text();
}

void TForm1::forecastAfterReport(const std::vector<kp::KIndexPoint>& points)
{
    reportPoints_ = points;
    updateNowLine();
    if (kp::fetchWays(settings_.forecastSource).empty()) {
        forecastStepEnded(nullptr);
        return;
    }
    // The kept forecast at once, placed after this report, until the fetch has ended.
    showForecast(kp::readKeptForecast(kp::forecastCopyPath(settings_.localFile), reportPoints_,
                                      settings_.formatSettings));
    // A fetch that still runs shows its forecast after this report when it ends.
    if (forecastDownload_.isRunning())
        return;
    forecastDownload_.start(
        [source = settings_.forecastSource, copy = kp::forecastCopyPath(settings_.localFile)](
            const kp::CancelToken* cancel) { return kp::downloadForecast(source, copy, cancel); });
}

void TForm1::forecastStepEnded(const kp::FetchOutcome* fetched)
{
    const kp::FormatSettings& fs = settings_.formatSettings;
    showForecast(kp::readKeptForecast(kp::forecastCopyPath(settings_.localFile), reportPoints_, fs));
    const QString notice = kp::forecastNotice(fetched, forecast_.copy, !forecast_.shown.empty(), fs);
    // Plain text (the form says so): a server's words in a reason never read as markup.
    ui_->forecastNotice->setText(kp::escapedControls(notice, kp::LineBreaks::Kept));
    ui_->forecastNotice->setVisible(!notice.isEmpty());
    considerForecastAlert();
    emit forecastFinished();
}

void TForm1::showForecast(const kp::KeptForecast& kept)
{
    forecast_ = kept;
    setForecastSeries(forecast_.shown);
    if (summary_) {
        const kp::ForecastSummary part = kp::forecastSummary(forecast_.shown);
        summary_->forecast = part.text;
        summary_->forecastColor = part.color;
    }
    refreshSummary();
}

void TForm1::setForecastSeries(const std::vector<kp::KIndexPoint>& points)
{
    if (points.empty()) {
        if (Series5) {
            ch->removeSeries(Series5);
            Series5 = nullptr;
        }
        reachReferenceLines(referenceLastX_);
        forecastSeriesChanged();
        return;
    }
    if (!Series5) {
        Series5 = kp::addNamedSeries<kp::LineSeries>(*ch, "Series5", kp::kForecastColor);
        Series5->setTitle(kForecastTitle);
        Series5->setPenStyle(kForecastPen);
    }
    Series5->clear();
    for (const kp::KIndexPoint& point : points)
        Series5->addXY(point.x, point.y, point.label, point.color);
    reachReferenceLines(std::ceil(points.back().x));
    forecastSeriesChanged();
}

void TForm1::reachReferenceLines(double lastX)
{
    // A longer range has its own lines; the report's reach this far when its view comes back.
    if (showsLongerRange())
        return;
    const int last = std::max(referenceLastX_, int(lastX));
    for (kp::LineSeries* line : {Series2, Series3}) {
        if (line->count() - 1 == last || line->count() == 0)
            continue;
        // Each line goes on with its own points as FormCreate adds them (X = 0, 1, 2, ..., the
        // line's level, the points' colour); a shorter one is drawn anew.
        const double level = line->y(0);
        const TColor color = line->colorAt(0);
        if (line->count() - 1 > last)
            line->clear();
        for (int i = line->count(); i <= last; ++i)
            line->addValue(level, QString(), color);
    }
}

void TForm1::updateNowLine()
{
    // A longer range has no now line (its X is not the report's).
    if (showsLongerRange())
        return;
    ch->setNowLine(kp::reportChartX(reportPoints_, settings_.clock()));
}

void TForm1::reportViewRestored()
{
    reachReferenceLines(forecast_.shown.empty() ? double(referenceLastX_) : std::ceil(forecast_.shown.back().x));
    updateNowLine();
}

void TForm1::considerForecastAlert()
{
    // The state is read afresh, as for the measured values' alert.
    const kp::ForecastAlertDecision decision =
        kp::decideForecastAlert(settings_.clock(), forecast_.shown, forecast_.copy.content.issued,
                                watch_.threshold, settingsFile_.forecastAlertState());
    // An alert shown in the summary line stays while the forecast shown reaches the threshold.
    double highest = -1;
    for (const kp::KIndexPoint& point : forecast_.shown) {
        if (!std::isnan(point.y))
            highest = std::max(highest, point.y);
    }
    if (!watch_.threshold || highest < 0 || kp::stormLevel(highest) < *watch_.threshold)
        forecastAlertLine_.clear();
    if (!decision.fire)
        return;
    settingsFile_.setForecastAlertState(decision.nextState);
    notifier_.send(kp::forecastAlertMessage(decision, settings_.formatSettings));
}

void TForm1::stopForecast()
{
    forecastDownload_.cancel();
    forecastDownload_.wait();
}
