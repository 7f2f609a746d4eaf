// The user's choices and what the programs keep between runs, in one QSettings INI file at
// $XDG_CONFIG_HOME/kpviewer/kpviewer.conf (~/.config/kpviewer/kpviewer.conf when that is not set).
// Keys (the README lists them too):
//   refresh/automatic     true | false   keep the report current on its cadence (true)
//   refresh/loadAtStart   true | false   download the report when the window opens (false)
//   alerts/threshold      off | active | G1 | G2 | G3 | G4 | G5   (G1)
//   alerts/early          true | false   alert as soon as NOAA's one-minute estimate reaches the
//                                        threshold, before the report (true)
//   tray/keepWatching     true | false   closing the window leaves the tray icon watching (false)
//   chart/range           30d | 1y | all the range the window shows: the report, the last year
//                                        or all of the history (30d)
//   alerts/lastMoment     the start of the last alerted value's interval, ISO 8601 UTC
//   alerts/lastLevel      active | G1 ... G5, the level alerted then
//   alerts/lastForecastIssue  the issue time of the last forecast alerted, ISO 8601 UTC (apart from
//                         the two above: the forecast's alert and the measured values' keep their own)
//   alerts/closedLevel    active | G1 ... G5: the level of the last alert notification the user
//   alerts/closedUntil    closed, and until when (ISO 8601 UTC, a day later) no alert at that level
//                         or below is sent
//   alerts/forecastClosedLevel, alerts/forecastClosedUntil   the same for the forecast's alerts
//   window/geometry       "x y width height" of the window's client area in desktop pixels (when
//                         not maximised), then " maximized" when it was; written when it closes
// The two moments are read as UTC also when written by hand without a zone. A file that is
// damaged, or a value that is out of range or of a type nobody knows, gives that key's default
// and one line on standard error (through the warning sink), never a failure. A write replaces the
// file whole through the checked sink, so a full disk leaves the earlier file byte for byte and the
// warning says why ("No space left on device").
#pragma once

#include "app/alert.h"
#include "app/forecastalert.h"
#include "app/historyrange.h"

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace kp {

// The range the window shows until the user chooses another.
inline constexpr HistoryRange kDefaultChartRange = HistoryRange::Report;

struct WatchSettings
{
    bool refreshAutomatically = true;
    bool loadAtStart = false;
    AlertThreshold threshold = StormLevel::G1;
    bool keepInTray = false;
    bool earlyAlert = true; // NOAA's estimate alerts too (app/earlyalert.h)

    bool operator==(const WatchSettings&) const = default;
};

// Where the window was, as it closed: its client area when it is neither maximised nor full screen,
// in desktop pixels, and whether it was maximised.
struct WindowGeometry
{
    QRect normal;
    bool maximized = false;

    bool operator==(const WindowGeometry&) const = default;
};

// Where a warning about the file goes: one line each.
using SettingsWarning = std::function<void(const QString& line)>;

// Writes a line to standard error.
void warnOnStandardError(const QString& line);

// $XDG_CONFIG_HOME/kpviewer/kpviewer.conf, or ~/.config/kpviewer/kpviewer.conf when
// XDG_CONFIG_HOME is not set or not an absolute path.
QString defaultSettingsPath();

// The threshold's word in the file and the dialog: "off", "active", "G1" ... "G5".
QString thresholdKey(AlertThreshold threshold);
// The threshold a word names, into `threshold`; false (and `threshold` untouched) when it names none.
bool thresholdFromKey(const QString& key, AlertThreshold& threshold);

class SettingsFile
{
public:
    explicit SettingsFile(QString path = defaultSettingsPath(), SettingsWarning warn = warnOnStandardError);

    const QString& path() const { return path_; }

    // Each read gives the file's present content (another program may have written it).
    WatchSettings watchSettings() const;
    AlertState alertState() const;
    HistoryRange chartRange() const;
    ForecastAlertState forecastAlertState() const;
    // nullopt while none is kept (or the kept one cannot be read, or is empty).
    std::optional<WindowGeometry> windowGeometry() const;

    // False (and a warning that says why) when the file could not be written; the file is then as
    // it was, byte for byte.
    bool setWatchSettings(const WatchSettings& settings);
    bool setAlertState(const AlertState& state);
    bool setChartRange(HistoryRange range);
    bool setForecastAlertState(const ForecastAlertState& state);
    // Keeps a notification the user closed (AlertState::closed, ForecastAlertState::closed); the
    // alert states' setters above leave it as it is.
    bool setClosedAlert(const ClosedAlert& closed);
    bool setClosedForecastAlert(const ClosedAlert& closed);
    bool setWindowGeometry(const WindowGeometry& geometry);

private:
    // Writes the file anew: what it holds now, as QSettings reads it, with `change` applied, as
    // one whole file through the checked sink (transfer/checkedsink.h). False (and a warning that
    // says why) when it could not be written.
    bool write(const std::function<void(QVariantMap&)>& change) const;
    // Moves the written file's time past the earlier one's when QSettings could not tell them
    // apart otherwise.
    void keepLaterTime(qint64 earlierSize, const QDateTime& earlierTime) const;
    ClosedAlert closedAlert(const QString& levelKey, const QString& untilKey) const;
    bool setClosedAlert(const QString& levelKey, const QString& untilKey, const ClosedAlert& closed);

    QString path_;
    SettingsWarning warn_;
};

} // namespace kp
