// The window's watch: the clock's tick that starts the scheduled checks and moves the now line
// (app/transitions.h decides), the settings dialog for the choices that steer them, and the tray
// icon with its picture of the newest value.
#include "app/schedule.h"
#include "platform/application.h"
#include "report/stormscale.h"
#include "ui_form1.h"
#include "viewer/form1.h"
#include "viewer/settingsdialog.h"
#include "viewer/trayicon.h"

#include <QAction>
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

// Uniform over 0 to kMaxSpreadSeconds, both ends included: bounded() leaves out its upper limit,
// hence the + 1.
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

    // The interval is read once, here; nothing in applyWatchSettings touches the timer.
    watchTimer_.setInterval(settings_.watchTickMs);
    connect(&watchTimer_, &QTimer::timeout, this, &TForm1::checkSchedule);
    watchTimer_.start();

    setUpTray();
    if (model_.settings.loadAtStart) {
        // As a press, once the window is up.
        QTimer::singleShot(0, this, [this] { Button1Click(); });
    }
}

void TForm1::checkSchedule()
{
    // The timer only prompts: kp::ticked works out the outcome from the model and the current
    // time, and apply takes it on.
    kp::guarded([&] { apply(kp::ticked(model_, settings_.clock())); });
}

int TForm1::drawSpread() const
{
    // Without a spread function the spread is 0 seconds.
    return settings_.spreadSeconds ? settings_.spreadSeconds() : 0;
}

void TForm1::applyWatchSettings(const kp::WatchSettings& settings)
{
    // The time and the random draw are taken here and passed in as plain values, so the transition
    // receives both as arguments.
    apply(kp::settingsChosen(model_, settings, settings_.clock(), drawSpread()));
}

void TForm1::openSettings()
{
    kp::guarded([&] {
        // The dialog is a child of the window until it is deleted, so finding one by type means a
        // second press must not open another.
        if (findChild<kp::SettingsDialog*>())
            return; // open already
        auto* dialog = new kp::SettingsDialog(model_.settings, tray_ != nullptr, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Read on acceptance, while the dialog still exists; WA_DeleteOnClose deletes it only once
        // control is back in the event loop.
        connect(dialog, &QDialog::accepted, this, [this, dialog] { applyWatchSettings(dialog->settings()); });
        dialog->open();
    });
}

void TForm1::refreshTray()
{
    // Stays null where the desktop has no system tray.
    if (!tray_)
        return;
    const QString tip = summaryText();
    if (tray_->toolTip() != tip)
        tray_->setToolTip(tip);
    // The picture only when the value it shows changed (NaN, no value, equals itself here).
    const double newest = kp::newestValue(model_);
    // trayValue_ is empty before the first call, so that call draws a picture even when there is
    // no value yet. Afterwards 4.33 followed by 4.33 returns here, while 4.33 followed by NaN
    // draws anew.
    if (trayValue_ && (*trayValue_ == newest || (std::isnan(*trayValue_) && std::isnan(newest))))
        return;
    trayValue_ = newest;
    QIcon icon;
    const kp::StormLevel level = kp::stormLevel(newest);
    for (const int size : kp::kTrayIconSizes)
        icon.addPixmap(QPixmap::fromImage(kp::trayIconImage(newest, level, size)));
    tray_->setIcon(icon);
}

void TForm1::setUpTray()
{
    // Leaving tray_ null is what tells refreshTray to do nothing and openSettings to report that
    // there is no tray.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    tray_ = new QSystemTrayIcon(this);
    auto* menu = new QMenu(this);
    connect(menu->addAction(QStringLiteral("Show")), &QAction::triggered, this, &TForm1::showFromTray);
    connect(menu->addAction(QStringLiteral("Check now")), &QAction::triggered, this, &TForm1::Button1Click);
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Quit")), &QAction::triggered, this, [this] {
        // Set before close(), which delivers its close event at once, so the flag is already true
        // when that event is handled.
        quitting_ = true;
        close();
    });
    tray_->setContextMenu(menu);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A plain click only; the context menu opens by itself through setContextMenu.
        if (reason == QSystemTrayIcon::Trigger)
            showFromTray();
    });
    // Before show(), since a tray icon needs a picture to be visible.
    refreshTray();
    tray_->show();
}

void TForm1::showFromTray()
{
    // Brings the window back from hidden or minimised; raising and activating then put it in front
    // with the focus.
    showNormal();
    raise();
    activateWindow();
}
