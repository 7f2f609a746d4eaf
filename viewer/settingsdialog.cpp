/*
 * Fills its widgets from a WatchSettings in the constructor and builds a new WatchSettings from
 * them in settings(). The alert level travels through the combo box as a key stored with each
 * choice. What the user cannot change here is carried in members and handed back as it came, so an
 * accepted dialog does not lose it. OK and Cancel only end the dialog; nothing is stored here, so
 * the caller has to read settings().
 */
#include "viewer/settingsdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kp {
namespace {

// The threshold's choices, in order, with the Kp class each needs.
const struct
{
    // An empty optional stands for "off", so no alert is a choice like the others.
    AlertThreshold threshold;
    const char* text;
} kThresholds[] = {
    {std::nullopt, "off"},
    {StormLevel::Active, "active (Kp 4)"},
    {StormLevel::G1, "G1 minor storm (Kp 5)"},
    {StormLevel::G2, "G2 moderate storm (Kp 6)"},
    {StormLevel::G3, "G3 strong storm (Kp 7)"},
    {StormLevel::G4, "G4 severe storm (Kp 8)"},
    {StormLevel::G5, "G5 extreme storm (Kp 9)"},
};

} // namespace

SettingsDialog::SettingsDialog(const WatchSettings& settings, bool trayAvailable, QWidget* parent)
    : QDialog(parent), trayAvailable_(trayAvailable), keptInTray_(settings.keepInTray),
      earlyAlert_(settings.earlyAlert)
{
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(QStringLiteral("Settings"));

    refresh = new QCheckBox(QStringLiteral("Refresh automatically as the report is issued"), this);
    refresh->setToolTip(QStringLiteral("After a load, check for the next report every three hours "
                                       "(00:35, 03:35, ... 21:35 UTC)"));
    refresh->setChecked(settings.refreshAutomatically);

    loadAtStart = new QCheckBox(QStringLiteral("Load the report when the window opens"), this);
    loadAtStart->setChecked(settings.loadAtStart);

    threshold = new QComboBox(this);
    for (const auto& choice : kThresholds)
        threshold->addItem(QString::fromLatin1(choice.text), thresholdKey(choice.threshold));
    // The current level is found by its key and not by its row, so reordering the table does not
    // change which choice is selected.
    threshold->setCurrentIndex(threshold->findData(thresholdKey(settings.threshold)));
    threshold->setToolTip(QStringLiteral("Alert once when the newest K value reaches this level"));

    keepInTray = new QCheckBox(QStringLiteral("Keep watching in the tray when the window is closed"), this);
    // Without a tray the box is unchecked and disabled whatever the setting says; keptInTray_
    // remembers the real value.
    keepInTray->setChecked(settings.keepInTray && trayAvailable);
    keepInTray->setEnabled(trayAvailable);
    if (!trayAvailable)
        keepInTray->setToolTip(QStringLiteral("The desktop has no system tray"));

    auto* alerts = new QFormLayout;
    alerts->addRow(QStringLiteral("Alert at:"), threshold);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(refresh);
    layout->addWidget(loadAtStart);
    layout->addLayout(alerts);
    layout->addWidget(keepInTray);
    // The stretch takes up spare height, which keeps the buttons at the bottom when the dialog is
    // made taller.
    layout->addStretch();
    layout->addWidget(buttons);
}

WatchSettings SettingsDialog::settings() const
{
    WatchSettings result;
    result.refreshAutomatically = refresh->isChecked();
    result.loadAtStart = loadAtStart->isChecked();
    thresholdFromKey(threshold->currentData().toString(), result.threshold); // every choice names one
    // A disabled box says nothing about the user's wish: if the setting was true and there is no
    // tray, the box reads false but true is returned.
    result.keepInTray = trayAvailable_ ? keepInTray->isChecked() : keptInTray_;
    result.earlyAlert = earlyAlert_; // the settings file's alone
    return result;
}

} // namespace kp
