// The window's model: the transitions' effects carried out (the report's, the forecast's and the
// now sources' downloads on workers of their own, the copies read, the history's tasks, alerts kept and sent,
// choices kept, failures shown) and the model drawn by the presenter after each step.
#include "app/alertpath.h"
#include "app/nowschedule.h"
#include "app/reportdownload.h"
#include "app/schedule.h"
#include "app/viewertexts.h"
#include "platform/application.h"
#include "ui_form1.h"
#include "viewer/form1.h"
#include "viewer/historyrunner.h"
#include "viewer/presenter.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <type_traits>

void TForm1::setUpModel()
{
    const kp::FormatSettings& fs = settings_.formatSettings;
    model_ =
        kp::initialModel(settingsFile_.watchSettings(), settingsFile_.chartRange(), fs, settings_.clock());
    model_.sources.forecast = !kp::fetchWays(settings_.forecastSource).empty();
    model_.sources.now = settings_.nowSources.any();
    presenter_ = std::make_unique<kp::ViewerPresenter>(
        kp::ViewerPresenter::Parts{*ch, *Series1, *Series2, *Series3, Series5, *Memo1, *ui_->summary,
                                   *ui_->notice, *ui_->forecastNotice});

    connect(&download_, &kp::Download::finished, this, &TForm1::reportFetchEnded);
    connect(&forecastDownload_, &kp::Download::finished, this, [this](const kp::FetchOutcome& outcome) {
        kp::guarded([&] { readForecastCopy(outcome, true); });
    });
    history_ = std::make_unique<kp::HistoryRunner>(settings_.historyPath, settings_.clock);
    connect(history_.get(), &kp::HistoryRunner::taskDone, this, &TForm1::historyTaskEnded);
    connect(&notifier_, &kp::Notifier::sent, this, &TForm1::alertSent);
    connect(&notifier_, &kp::Notifier::shown, this, &TForm1::showAlerted);
    connect(&notifier_, &kp::Notifier::closedByUser, this, [this](const kp::AlertMessage& message) {
        kp::guarded([&] { kp::keepClosedAlert(settingsFile_, message, settings_.clock()); });
    });
}

int TForm1::curveBuilds() const
{
    return presenter_->curveBuilds();
}

bool TForm1::isHistoryBusy() const
{
    return history_->isBusy() || model_.history.reading;
}

void TForm1::apply(kp::Step step)
{
    model_ = std::move(step.model);
    for (kp::Effect& effect : step.effects)
        pending_.push_back(std::move(effect));
    // An effect carried out below may feed a transition at once (a copy read): its effects join
    // the queue, and the model is drawn once they have all been carried out.
    if (applying_)
        return;
    applying_ = true;
    while (!pending_.empty()) {
        const kp::Effect effect = std::move(pending_.front());
        pending_.pop_front();
        kp::guarded([&] { carryOut(effect); });
    }
    applying_ = false;
    present();
    // A box runs an event loop of its own: it comes after the model is drawn.
    for (const QString& failure : std::exchange(failures_, {}))
        kp::showFailure(failure);
}

void TForm1::carryOut(const kp::Effect& effect)
{
    std::visit(
        [this](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, kp::FetchReport>)
                startReportFetch(e.scheduled);
            else if constexpr (std::is_same_v<E, kp::ReadForecastCopy>)
                readForecastCopy(std::nullopt, e.last);
            else if constexpr (std::is_same_v<E, kp::FetchForecast>)
                startForecastFetch();
            else if constexpr (std::is_same_v<E, kp::FetchNowcast>)
                startNowcastFetch(e.download);
            else if constexpr (std::is_same_v<E, kp::MergeIntoHistory>)
                history_->merge(e);
            else if constexpr (std::is_same_v<E, kp::ReadHistory>)
                history_->read(e);
            else if constexpr (std::is_same_v<E, kp::SendAlert>)
                sendAlert(e);
            else if constexpr (std::is_same_v<E, kp::SaveRange>)
                settingsFile_.setChartRange(e.range);
            else if constexpr (std::is_same_v<E, kp::SaveWatchSettings>)
                settingsFile_.setWatchSettings(e.settings);
            else if constexpr (std::is_same_v<E, kp::ShowFailure>)
                failures_ << e.message;
        },
        effect);
}

void TForm1::present()
{
    presenter_->present(model_);
    const bool pressing = model_.watch.checking == kp::CheckKind::Press;
    Button1->setEnabled(model_.watch.checking == kp::CheckKind::None);
    if (pressing != busy_) {
        busy_ = pressing;
        if (busy_) {
            setCursor(Qt::BusyCursor);
            // The text area sets its own I-beam; it shows the busy cursor too while the press runs.
            memoCursor_ = Memo1->viewport()->cursor();
            Memo1->viewport()->setCursor(Qt::BusyCursor);
        } else {
            unsetCursor();
            Memo1->viewport()->setCursor(memoCursor_);
        }
    }
    updateExportControls();
    refreshTray();
}

void TForm1::startReportFetch(bool scheduled)
{
    // The download blocks for up to minutes: it runs on the download's worker thread, and the
    // check goes on here, on the window thread, once it has ended.
    download_.start([source = settings_.source, localFile = settings_.localFile,
                     clock = settings_.clock](const kp::CancelToken* cancel) {
        return kp::downloadReport(source, localFile, clock, cancel);
    });
}

void TForm1::reportFetchEnded(const kp::FetchOutcome& outcome)
{
    kp::guarded([&] {
        const kp::ReportArrival arrival{
            outcome,
            kp::copyState(settings_.localFile),
            kp::readReportCopy(settings_.localFile, settings_.formatSettings, settings_.clock()),
            settings_.clock(),
            drawSpread(),
            settingsFile_.alertState()};
        apply(kp::reportArrived(model_, arrival));
    });
    emit loadFinished();
}

void TForm1::readForecastCopy(const std::optional<kp::FetchOutcome>& fetched, bool last)
{
    const kp::ForecastArrival arrival{
        fetched, kp::readForecastCopy(kp::forecastCopyPath(settings_.localFile), settings_.clock()), last,
        settings_.clock(), settingsFile_.forecastAlertState()};
    apply(kp::forecastArrived(model_, arrival));
    if (last)
        emit forecastFinished();
}

void TForm1::startForecastFetch()
{
    forecastDownload_.start([source = settings_.forecastSource,
                             copy = kp::forecastCopyPath(settings_.localFile),
                             clock = settings_.clock](const kp::CancelToken* cancel) {
        return kp::downloadForecast(source, copy, clock, cancel);
    });
}

void TForm1::startNowcastFetch(bool download)
{
    // One after another on the worker; the copies are read there too (the solar wind's are large).
    nowJob_.start(
        [sources = settings_.nowSources, localFile = settings_.localFile,
         download](const kp::CancelToken* cancel) {
            return kp::fetchNowSources(sources, localFile, download, cancel);
        },
        [this, download](kp::NowReading reading) {
            if (nowJob_.cancelRequested())
                return;
            kp::guarded([&] {
                // The watch's spread (up to kMaxSpreadSeconds) scaled to the now sources' minute.
                const int spread = drawSpread() * kp::kNowMaxSpreadSeconds / kp::kMaxSpreadSeconds;
                apply(kp::nowcastArrived(model_,
                                         {std::make_shared<const kp::NowReading>(std::move(reading)),
                                          download, settings_.clock(), spread, settingsFile_.alertState()}));
            });
            emit nowcastFinished();
        });
}

kp::LineSeries* TForm1::estimatedSeries() const
{
    return presenter_->estimatedSeries();
}

void TForm1::sendAlert(const kp::SendAlert& alert)
{
    kp::keepAlertState(settingsFile_, alert);
    notifier_.send(alert.message);
}

void TForm1::alertSent(const kp::AlertMessage& message, bool delivered)
{
    const kp::AlertSource source = message.forecast    ? kp::AlertSource::Forecast
                                   : message.estimated ? kp::AlertSource::Estimate
                                                       : kp::AlertSource::Report;
    apply(kp::alertDelivered(model_, source, message, delivered));
    if (!delivered) {
        // No notification service: the window asks for attention and says it itself.
        QApplication::alert(this);
        if (tray_ && tray_->isVisible())
            tray_->showMessage(message.summary, message.body,
                               message.critical ? QSystemTrayIcon::Critical : QSystemTrayIcon::Warning);
    }
    emit alertRaised(message, delivered);
}

void TForm1::showAlerted(const kp::AlertMessage&)
{
    // The alerted value is among the newest, which the chart's own ranges always show.
    if (ch->isZoomed())
        ch->undoZoom();
    // Out of the tray or the task bar, maximised still when it was.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    emit alertShown();
}

void TForm1::historyTaskEnded(kp::HistoryArrival arrival)
{
    kp::guarded([&] { apply(kp::historyRead(model_, std::move(arrival))); });
    emit historyTaskDone();
}

void TForm1::stopDownloads()
{
    for (kp::BackgroundJob* running :
         {static_cast<kp::BackgroundJob*>(&nowJob_), static_cast<kp::BackgroundJob*>(&forecastDownload_),
          static_cast<kp::BackgroundJob*>(&download_)}) {
        running->cancel();
        running->wait();
    }
}
