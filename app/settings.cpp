#include "app/settings.h"

#include "app/capturedqtmessages.h"
#include "platform/escapedtext.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
#include <cstdio>

namespace kp {
namespace {

const QString kFolder = QStringLiteral("kpviewer");
const QString kFileName = QStringLiteral("kpviewer.conf");

const QString kRefreshKey = QStringLiteral("refresh/automatic");
const QString kLoadAtStartKey = QStringLiteral("refresh/loadAtStart");
const QString kThresholdKey = QStringLiteral("alerts/threshold");
const QString kKeepInTrayKey = QStringLiteral("tray/keepWatching");
const QString kLastMomentKey = QStringLiteral("alerts/lastMoment");
const QString kLastLevelKey = QStringLiteral("alerts/lastLevel");
const QString kChartRangeKey = QStringLiteral("chart/range");
const QString kLastForecastIssueKey = QStringLiteral("alerts/lastForecastIssue");

const QString kOff = QStringLiteral("off");
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

// The levels a threshold or a kept alert can name, with their words.
const struct
{
    StormLevel level;
    const char* key;
} kLevelKeys[] = {
    {StormLevel::Active, "active"}, {StormLevel::G1, "G1"}, {StormLevel::G2, "G2"},
    {StormLevel::G3, "G3"},         {StormLevel::G4, "G4"}, {StormLevel::G5, "G5"},
};

// What Qt said about the file while it was read or written, one warning line each, named like
// the others. QSettings reads a value written as "@Variant(...)" as a serialized value and prints
// a line of its own for one of a type nobody knows (the key then keeps its default).
void sayQtMessages(const QString& path, CapturedQtMessages& captured, const SettingsWarning& warn)
{
    for (QString message : captured.take()) {
        message.replace(QLatin1Char('\n'), QLatin1Char(' '));
        warn(QStringLiteral("kpviewer: the settings file %1 holds a value that cannot be read (%2); its key "
                            "keeps its default")
                 .arg(path, escapedControls(message.trimmed())));
    }
}

// A kept moment: ISO 8601 in UTC, as it is written ("2026-12-14T09:00:00Z"). One written by hand
// without a zone is UTC too, never the local time (which would move it by hours, or make it
// invalid in the hour a daylight saving change skips). Invalid when the text is no moment.
QDateTime keptMoment(const QString& text)
{
    const QDateTime read = QDateTime::fromString(text, Qt::ISODate);
    if (read.isValid() && read.timeSpec() != Qt::LocalTime)
        return read.toUTC();
    const QDateTime utc = QDateTime::fromString(text + QLatin1Char('Z'), Qt::ISODate);
    if (utc.isValid())
        return utc.toUTC();
    return read.isValid() ? QDateTime(read.date(), read.time(), Qt::UTC) : QDateTime();
}

// Reads the file as QSettings does; says so once when it is damaged or cannot be read.
class Reader
{
public:
    Reader(const QString& path, const SettingsWarning& warn)
        : settings_(path, QSettings::IniFormat), path_(path), warn_(warn)
    {
        sayQtMessages(path_, captured_, warn_);
        if (settings_.status() == QSettings::FormatError)
            warn_(QStringLiteral("kpviewer: the settings file %1 is damaged; keys that cannot be read "
                                 "keep their defaults")
                      .arg(path_));
        else if (settings_.status() == QSettings::AccessError)
            warn_(QStringLiteral("kpviewer: the settings file %1 cannot be read; using the defaults")
                      .arg(path_));
    }

    // The key's text; nullopt when the key is absent, or its value is of a type nobody knows.
    std::optional<QString> text(const QString& key) const
    {
        const QVariant value = settings_.value(key);
        sayQtMessages(path_, captured_, warn_);
        if (!value.isValid())
            return std::nullopt;
        return value.toString();
    }

    void outOfRange(const QString& key, const QString& text, const QString& defaultText) const
    {
        warn_(QStringLiteral("kpviewer: %1: %2=%3 is not a valid value; using %4")
                  .arg(path_, key, escapedControls(text.left(kShownValueLength)), defaultText));
    }

    bool flag(const QString& key, bool defaultValue) const
    {
        const std::optional<QString> value = text(key);
        if (!value)
            return defaultValue;
        if (*value == kTrue)
            return true;
        if (*value == kFalse)
            return false;
        outOfRange(key, *value, defaultValue ? kTrue : kFalse);
        return defaultValue;
    }

private:
    static constexpr qsizetype kShownValueLength = 40; // a long damaged value is cut in the warning

    // Declared first: it catches what Qt says while the file is read, from its first reading on.
    mutable CapturedQtMessages captured_;
    QSettings settings_;
    const QString& path_;
    const SettingsWarning& warn_;
};

std::optional<StormLevel> levelFromKey(const QString& key)
{
    for (const auto& entry : kLevelKeys) {
        if (key == QLatin1String(entry.key))
            return entry.level;
    }
    return std::nullopt;
}

} // namespace

void warnOnStandardError(const QString& line)
{
    QTextStream(stderr) << line << '\n';
}

QString defaultSettingsPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QLatin1Char('/') + kFolder + QLatin1Char('/') + kFileName;
}

QString thresholdKey(AlertThreshold threshold)
{
    if (!threshold)
        return kOff;
    for (const auto& entry : kLevelKeys) {
        if (entry.level == *threshold)
            return QLatin1String(entry.key);
    }
    return kOff; // quiet is no threshold
}

bool thresholdFromKey(const QString& key, AlertThreshold& threshold)
{
    if (key == kOff) {
        threshold.reset();
        return true;
    }
    const std::optional<StormLevel> level = levelFromKey(key);
    if (level)
        threshold = *level;
    return level.has_value();
}

SettingsFile::SettingsFile(QString path, SettingsWarning warn)
    : path_(std::move(path)), warn_(std::move(warn))
{
}

WatchSettings SettingsFile::watchSettings() const
{
    const Reader file(path_, warn_);
    WatchSettings settings;
    const WatchSettings defaults;
    settings.refreshAutomatically = file.flag(kRefreshKey, defaults.refreshAutomatically);
    settings.loadAtStart = file.flag(kLoadAtStartKey, defaults.loadAtStart);
    settings.keepInTray = file.flag(kKeepInTrayKey, defaults.keepInTray);
    if (const std::optional<QString> text = file.text(kThresholdKey)) {
        if (!thresholdFromKey(*text, settings.threshold))
            file.outOfRange(kThresholdKey, *text, thresholdKey(defaults.threshold));
    }
    return settings;
}

AlertState SettingsFile::alertState() const
{
    const Reader file(path_, warn_);
    const std::optional<QString> momentText = file.text(kLastMomentKey);
    const std::optional<QString> levelText = file.text(kLastLevelKey);
    if (!momentText && !levelText)
        return {};
    const QDateTime moment = keptMoment(momentText.value_or(QString()));
    const std::optional<StormLevel> level = levelFromKey(levelText.value_or(QString()));
    if (!moment.isValid() || !level) {
        // Half a state is no state: forget both.
        if (!moment.isValid())
            file.outOfRange(kLastMomentKey, momentText.value_or(QString()), QStringLiteral("none"));
        if (!level)
            file.outOfRange(kLastLevelKey, levelText.value_or(QString()), QStringLiteral("none"));
        return {};
    }
    return {moment.toUTC(), *level};
}

HistoryRange SettingsFile::chartRange() const
{
    const Reader file(path_, warn_);
    const std::optional<QString> text = file.text(kChartRangeKey);
    if (!text)
        return kDefaultChartRange;
    const std::optional<HistoryRange> range = historyRangeFromKey(*text);
    if (!range) {
        file.outOfRange(kChartRangeKey, *text, historyRangeKey(kDefaultChartRange));
        return kDefaultChartRange;
    }
    return *range;
}

ForecastAlertState SettingsFile::forecastAlertState() const
{
    const Reader file(path_, warn_);
    const std::optional<QString> text = file.text(kLastForecastIssueKey);
    if (!text)
        return {};
    const QDateTime issued = keptMoment(*text);
    if (!issued.isValid()) {
        file.outOfRange(kLastForecastIssueKey, *text, QStringLiteral("none"));
        return {};
    }
    return {issued.toUTC()};
}

bool SettingsFile::setWatchSettings(const WatchSettings& settings)
{
    QSettings file(path_, QSettings::IniFormat);
    file.setValue(kRefreshKey, settings.refreshAutomatically ? kTrue : kFalse);
    file.setValue(kLoadAtStartKey, settings.loadAtStart ? kTrue : kFalse);
    file.setValue(kThresholdKey, thresholdKey(settings.threshold));
    file.setValue(kKeepInTrayKey, settings.keepInTray ? kTrue : kFalse);
    return synced(file);
}

bool SettingsFile::setChartRange(HistoryRange range)
{
    QSettings file(path_, QSettings::IniFormat);
    file.setValue(kChartRangeKey, historyRangeKey(range));
    return synced(file);
}

bool SettingsFile::setAlertState(const AlertState& state)
{
    QSettings file(path_, QSettings::IniFormat);
    if (state.moment.isValid()) {
        file.setValue(kLastMomentKey, state.moment.toUTC().toString(Qt::ISODate));
        file.setValue(kLastLevelKey, thresholdKey(state.level));
    } else {
        file.remove(kLastMomentKey);
        file.remove(kLastLevelKey);
    }
    return synced(file);
}

bool SettingsFile::synced(QSettings& file) const
{
    CapturedQtMessages captured;
    file.sync();
    sayQtMessages(path_, captured, warn_);
    if (file.status() == QSettings::AccessError) {
        warn_(QStringLiteral("kpviewer: the settings file %1 cannot be written").arg(path_));
        return false;
    }
    return true;
}

bool SettingsFile::setForecastAlertState(const ForecastAlertState& state)
{
    QSettings file(path_, QSettings::IniFormat);
    if (state.issued.isValid())
        file.setValue(kLastForecastIssueKey, state.issued.toUTC().toString(Qt::ISODate));
    else
        file.remove(kLastForecastIssueKey);
    return synced(file);
}

} // namespace kp
