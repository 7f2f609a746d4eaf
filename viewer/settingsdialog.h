// The viewer's settings dialog: refresh automatically, load at start, the alert threshold and
// keeping watch in the tray. It edits a copy of the settings; the window stores and applies them
// when the dialog is accepted.
#pragma once

#include "app/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>

namespace kp {

class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // `trayAvailable`: without a system tray the tray choice is shown but cannot be turned on.
    SettingsDialog(const WatchSettings& settings, bool trayAvailable, QWidget* parent = nullptr);

    WatchSettings settings() const;

    QCheckBox* refresh;
    QCheckBox* loadAtStart;
    QComboBox* threshold;
    QCheckBox* keepInTray;

private:
    bool trayAvailable_;
    bool keptInTray_; // the choice as stored, kept where the tray cannot be chosen
    bool earlyAlert_; // alerts/early as stored: the dialog does not show it
};

} // namespace kp
