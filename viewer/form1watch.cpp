// The window's watch: checks on the report's cadence (app/schedule.h), alerts when the newest
// value reaches the threshold (app/alert.h; the forecast's are form1forecast.cpp's; both sent by
// app/notifier.h), the tray icon, and the settings that steer them (app/settings.h, the settings
// dialog).
#include "app/downloadnotice.h"
#include "platform/application.h"
#include "platform/failure.h"
#include "report/stormscale.h"
#include "ui_form1.h"
#include "viewer/form1.h"
#include "viewer/settingsdialog.h"
#include "viewer/summaryview.h"
#include "viewer/trayicon.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QRandomGenerator>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <cmath>

namespace {

const QKeySequence kSettingsKey(Qt::CTRL | Qt::Key_Comma);

} // namespace

int randomSpreadSeconds()
{
    return int(QRandomGenerator::global()->bounded(kp::kMaxSpreadSeconds + 1));
}

void TForm1::setUpWatch()
{
    settingsButton->setToolTip(QStringLiteral("Settings: refresh, alerts, tray (Ctrl+,)"));
    connect(settingsButton, &QToolButton::clicked, this, &TForm1::openSettings);
    auto* settingsShortcut = new QShortcut(kSettingsKey, this);
    connect(settingsShortcut, &QShortcut::activated, this, &TForm1::openSettings);

    connect(&notifier_, &kp::Notifier::sent, this, &TForm1::alertSent);
    watchTimer_.setInterval(settings_.watchTickMs);
    connect(&watchTimer_, &QTimer::timeout, this, &TForm1::checkSchedule);
    watchTimer_.start();

    setUpTray();
    if (watch_.loadAtStart) {
        // As a press, once the window is up.
        QTimer::singleShot(0, this, [this] { Button1Click(); });
    }
}

void TForm1::checkSchedule()
{
    kp::guarded([&] {
        if (downloading_ || !kp::checkIsDue(settings_.clock(), due_))
            return;
        startDownload(true);
    });
}

void TForm1::scheduledCheckFinished(const kp::FetchOutcome& outcome)
{
    // No box: whatever fails goes to the notice, and the chart and the day list keep the last
    // good report whole.
    kp::guarded([&] {
        const kp::FormatSettings& fs = settings_.formatSettings;
        const kp::Notice notice = kp::downloadNotice(outcome, kp::copyState(settings_.localFile), fs);
        if (!outcome.ok()) {
            checkEnded(false);
            setNotice(notice.text + kp::nextTryLine(due_, fs));
            return;
        }
        const kp::LoadedReport loaded = kp::readReportCopy(settings_.localFile, fs, settings_.clock());
        if (!loaded.whole()) {
            checkEnded(false);
            setNotice(
                QStringLiteral("The new report could not be read: %1 The report shown is the last good one.")
                    .arg(kp::withFullStop(kp::failureBoxText(loaded.failure))) +
                kp::nextTryLine(due_, fs));
            return;
        }
        setNotice(notice.text, notice.style);
        showLoaded(loaded);
        checkEnded(true);
    });
}

void TForm1::checkEnded(bool brought)
{
    if (brought) {
        watching_ = true;
        failuresInRow_ = 0;
        const bool newIssue = !reportBeforeCheck_ || shownIssue_ != issueBeforeCheck_;
        scheduleNext({shownIssue_, newIssue, 0});
    } else if (watching_) {
        ++failuresInRow_;
        scheduleNext({shownIssue_, false, failuresInRow_});
    }
    refreshSummary();
}

void TForm1::scheduleNext(const kp::CheckResult& result)
{
    if (!watch_.refreshAutomatically) {
        due_ = QDateTime();
        return;
    }
    const QDateTime now = settings_.clock();
    due_ = kp::nextCheckDue(now, result, spreadFor(kp::nextSlot(now)));
}

int TForm1::spreadFor(const QDateTime& slot)
{
    // Drawn once per slot: the ten-minute retries and the backoff keep the slot's spread.
    if (slot != spreadSlot_) {
        spreadSlot_ = slot;
        spread_ = settings_.spreadSeconds ? settings_.spreadSeconds() : 0;
    }
    return spread_;
}

void TForm1::considerAlert(const std::vector<kp::KIndexPoint>& points)
{
    // The state is read afresh: another program (the command line, a second window) may have
    // alerted since.
    const kp::AlertDecision decision =
        kp::decideAlert(settings_.clock(), points, watch_.threshold, settingsFile_.alertState());
    // An alert shown in the summary line stays while the newest value is at the threshold.
    const std::optional<std::size_t> newest = kp::latestKnownIndex(points);
    if (!newest || !watch_.threshold || kp::stormLevel(points[*newest].y) < *watch_.threshold)
        alertLine_.clear();
    if (!decision.fire)
        return;
    settingsFile_.setAlertState(decision.nextState);
    notifier_.send(kp::alertMessage(decision, settings_.formatSettings));
}

void TForm1::alertSent(const kp::AlertMessage& message, bool delivered)
{
    QString& line = message.forecast ? forecastAlertLine_ : alertLine_;
    if (delivered) {
        line.clear();
    } else {
        // No notification service: the window asks for attention and says it itself.
        line = kp::alertLineText(message.summary);
        QApplication::alert(this);
        if (tray_ && tray_->isVisible())
            tray_->showMessage(message.summary, message.body,
                               message.critical ? QSystemTrayIcon::Critical : QSystemTrayIcon::Warning);
    }
    refreshSummary();
    emit alertRaised(message, delivered);
}

void TForm1::applyWatchSettings(const kp::WatchSettings& settings)
{
    settingsFile_.setWatchSettings(settings);
    const bool refreshTurnedOn = settings.refreshAutomatically && !watch_.refreshAutomatically;
    watch_ = settings;
    if (!watch_.refreshAutomatically)
        due_ = QDateTime();
    else if (refreshTurnedOn && watching_)
        scheduleNext({shownIssue_, true, 0});
    refreshSummary();
}

void TForm1::openSettings()
{
    kp::guarded([&] {
        if (findChild<kp::SettingsDialog*>())
            return; // open already
        auto* dialog = new kp::SettingsDialog(watch_, tray_ != nullptr, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QDialog::accepted, this, [this, dialog] { applyWatchSettings(dialog->settings()); });
        dialog->open();
    });
}

void TForm1::refreshSummary()
{
    const QString watchLine = kp::watchText(due_, isScheduledCheck(), settings_.formatSettings);
    if (summary_) {
        summary_->watch = watchLine;
        summary_->alert = alertLine_;
        summary_->history = historyLine();
        summary_->forecastAlert = forecastAlertLine_;
        ui_->summary->setText(kp::summaryRichText(*summary_));
    } else {
        ui_->summary->setText(kp::idleSummaryRichText(historyLine()));
    }
    if (!tray_)
        return;
    tray_->setToolTip(summaryText());
    QIcon icon;
    const kp::StormLevel level = kp::stormLevel(newestValue_);
    for (const int size : kp::kTrayIconSizes)
        icon.addPixmap(QPixmap::fromImage(kp::trayIconImage(newestValue_, level, size)));
    tray_->setIcon(icon);
}

void TForm1::setUpTray()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    tray_ = new QSystemTrayIcon(this);
    auto* menu = new QMenu(this);
    connect(menu->addAction(QStringLiteral("Show")), &QAction::triggered, this, &TForm1::showFromTray);
    connect(menu->addAction(QStringLiteral("Check now")), &QAction::triggered, this, &TForm1::Button1Click);
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Quit")), &QAction::triggered, this, [this] {
        quitting_ = true;
        close();
    });
    tray_->setContextMenu(menu);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            showFromTray();
    });
    refreshSummary();
    tray_->show();
}

void TForm1::showFromTray()
{
    showNormal();
    raise();
    activateWindow();
}
