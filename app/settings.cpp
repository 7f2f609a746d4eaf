#include "app/settings.h"

#include "app/capturedqtmessages.h"
#include "app/settingstext.h"
#include "platform/escapedtext.h"
#include "transfer/checkedsink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTextStream>
#include <chrono>
#include <cstdio>

namespace kp {
namespace {

const QString kFolder = QStringLiteral("kpviewer");
const QString kFileName = QStringLiteral("kpviewer.conf");

const QString kRefreshKey = QStringLiteral("refresh/automatic");
const QString kLoadAtStartKey = QStringLiteral("refresh/loadAtStart");
const QString kThresholdKey = QStringLiteral("alerts/threshold");
const QString kKeepInTrayKey = QStringLiteral("tray/keepWatching");
const QString kEarlyAlertKey = QStringLiteral("alerts/early");
const QString kLastMomentKey = QStringLiteral("alerts/lastMoment");
const QString kLastLevelKey = QStringLiteral("alerts/lastLevel");
const QString kChartRangeKey = QStringLiteral("chart/range");
const QString kLastForecastIssueKey = QStringLiteral("alerts/lastForecastIssue");
const QString kClosedLevelKey = QStringLiteral("alerts/closedLevel");
const QString kClosedUntilKey = QStringLiteral("alerts/closedUntil");
const QString kForecastClosedLevelKey = QStringLiteral("alerts/forecastClosedLevel");
const QString kForecastClosedUntilKey = QStringLiteral("alerts/forecastClosedUntil");
const QString kWindowGeometryKey = QStringLiteral("window/geometry");
const QString kMaximized = QStringLiteral("maximized");

// The largest settings file written: far more than the keys above ever take.
constexpr qint64 kMaxSettingsSize = 1024 * 1024;
// Longest a write waits for another program's write of the same file (the lock QSettings takes
// too, beside the file).
constexpr std::chrono::milliseconds kLockWait{10000};
const QString kLockSuffix = QStringLiteral(".lock");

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
    settings.earlyAlert = file.flag(kEarlyAlertKey, defaults.earlyAlert);
    if (const std::optional<QString> text = file.text(kThresholdKey)) {
        if (!thresholdFromKey(*text, settings.threshold))
            file.outOfRange(kThresholdKey, *text, thresholdKey(defaults.threshold));
    }
    return settings;
}

AlertState SettingsFile::alertState() const
{
    AlertState state;
    state.closed = closedAlert(kClosedLevelKey, kClosedUntilKey);
    const Reader file(path_, warn_);
    const std::optional<QString> momentText = file.text(kLastMomentKey);
    const std::optional<QString> levelText = file.text(kLastLevelKey);
    if (!momentText && !levelText)
        return state;
    const QDateTime moment = keptMoment(momentText.value_or(QString()));
    const std::optional<StormLevel> level = levelFromKey(levelText.value_or(QString()));
    if (!moment.isValid() || !level) {
        // Half a state is no state: forget both.
        if (!moment.isValid())
            file.outOfRange(kLastMomentKey, momentText.value_or(QString()), QStringLiteral("none"));
        if (!level)
            file.outOfRange(kLastLevelKey, levelText.value_or(QString()), QStringLiteral("none"));
        return state;
    }
    state.moment = moment.toUTC();
    state.level = *level;
    return state;
}

ClosedAlert SettingsFile::closedAlert(const QString& levelKey, const QString& untilKey) const
{
    const Reader file(path_, warn_);
    const std::optional<QString> levelText = file.text(levelKey);
    const std::optional<QString> untilText = file.text(untilKey);
    if (!levelText && !untilText)
        return {};
    const QDateTime until = keptMoment(untilText.value_or(QString()));
    const std::optional<StormLevel> level = levelFromKey(levelText.value_or(QString()));
    if (!until.isValid() || !level) {
        // Half a closing is none.
        if (!until.isValid())
            file.outOfRange(untilKey, untilText.value_or(QString()), QStringLiteral("none"));
        if (!level)
            file.outOfRange(levelKey, levelText.value_or(QString()), QStringLiteral("none"));
        return {};
    }
    return {*level, until.toUTC()};
}

bool SettingsFile::setClosedAlert(const ClosedAlert& closed)
{
    return setClosedAlert(kClosedLevelKey, kClosedUntilKey, closed);
}

bool SettingsFile::setClosedForecastAlert(const ClosedAlert& closed)
{
    return setClosedAlert(kForecastClosedLevelKey, kForecastClosedUntilKey, closed);
}

bool SettingsFile::setClosedAlert(const QString& levelKey, const QString& untilKey, const ClosedAlert& closed)
{
    return write([&](QVariantMap& file) {
        if (closed.until.isValid()) {
            file.insert(levelKey, thresholdKey(closed.level));
            file.insert(untilKey, closed.until.toUTC().toString(Qt::ISODate));
        } else {
            file.remove(levelKey);
            file.remove(untilKey);
        }
    });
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
    ForecastAlertState state;
    state.closed = closedAlert(kForecastClosedLevelKey, kForecastClosedUntilKey);
    const Reader file(path_, warn_);
    const std::optional<QString> text = file.text(kLastForecastIssueKey);
    if (!text)
        return state;
    const QDateTime issued = keptMoment(*text);
    if (!issued.isValid()) {
        file.outOfRange(kLastForecastIssueKey, *text, QStringLiteral("none"));
        return state;
    }
    state.issued = issued.toUTC();
    return state;
}

std::optional<WindowGeometry> SettingsFile::windowGeometry() const
{
    const Reader file(path_, warn_);
    const std::optional<QString> text = file.text(kWindowGeometryKey);
    if (!text)
        return std::nullopt;
    // "x y width height", then "maximized" when it was.
    const QStringList words = text->split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int numbers[4] = {};
    bool read = words.size() == 4 || (words.size() == 5 && words[4] == kMaximized);
    for (int i = 0; read && i < 4; ++i)
        numbers[i] = words[i].toInt(&read);
    const QRect normal(numbers[0], numbers[1], numbers[2], numbers[3]);
    if (!read || normal.isEmpty()) {
        file.outOfRange(kWindowGeometryKey, *text, QStringLiteral("none"));
        return std::nullopt;
    }
    return WindowGeometry{normal, words.size() == 5};
}

bool SettingsFile::setWindowGeometry(const WindowGeometry& geometry)
{
    const QRect& r = geometry.normal;
    QString text = QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    if (geometry.maximized)
        text += QLatin1Char(' ') + kMaximized;
    return write([&](QVariantMap& file) { file.insert(kWindowGeometryKey, text); });
}

bool SettingsFile::setWatchSettings(const WatchSettings& settings)
{
    return write([&](QVariantMap& file) {
        file.insert(kRefreshKey, settings.refreshAutomatically ? kTrue : kFalse);
        file.insert(kLoadAtStartKey, settings.loadAtStart ? kTrue : kFalse);
        file.insert(kThresholdKey, thresholdKey(settings.threshold));
        file.insert(kKeepInTrayKey, settings.keepInTray ? kTrue : kFalse);
        file.insert(kEarlyAlertKey, settings.earlyAlert ? kTrue : kFalse);
    });
}

bool SettingsFile::setChartRange(HistoryRange range)
{
    return write([&](QVariantMap& file) { file.insert(kChartRangeKey, historyRangeKey(range)); });
}

bool SettingsFile::setAlertState(const AlertState& state)
{
    return write([&](QVariantMap& file) {
        if (state.moment.isValid()) {
            file.insert(kLastMomentKey, state.moment.toUTC().toString(Qt::ISODate));
            file.insert(kLastLevelKey, thresholdKey(state.level));
        } else {
            file.remove(kLastMomentKey);
            file.remove(kLastLevelKey);
        }
    });
}

bool SettingsFile::setForecastAlertState(const ForecastAlertState& state)
{
    return write([&](QVariantMap& file) {
        if (state.issued.isValid())
            file.insert(kLastForecastIssueKey, state.issued.toUTC().toString(Qt::ISODate));
        else
            file.remove(kLastForecastIssueKey);
    });
}

bool SettingsFile::write(const std::function<void(QVariantMap&)>& change) const
{
    const auto cannotWrite = [this](const QString& why) {
        warn_(QStringLiteral("kpviewer: the settings file %1 cannot be written: %2").arg(path_, why));
        return false;
    };
    const QFileInfo file(path_);
    if (!QDir().mkpath(file.absolutePath()))
        return cannotWrite(QStringLiteral("its folder %1 cannot be made").arg(file.absolutePath()));

    // Another program's write (the window's and a command line's) goes first; the file is read
    // after it. A lock that cannot even be made (a full disk, a folder not ours) does not stop
    // the write: the write itself then says why it fails.
    QLockFile lock(path_ + kLockSuffix);
    if (!lock.tryLock(int(kLockWait.count())) && lock.error() == QLockFile::LockFailedError)
        return cannotWrite(QStringLiteral("another program holds %1").arg(lock.fileName()));

    QVariantMap values;
    {
        CapturedQtMessages captured;
        const QSettings current(path_, QSettings::IniFormat);
        if (current.status() == QSettings::AccessError && file.exists())
            return cannotWrite(QStringLiteral("it cannot be read, and what it holds would be lost"));
        for (const QString& key : current.allKeys()) {
            if (!key.isEmpty()) // a damaged line's
                values.insert(key, current.value(key));
        }
        sayQtMessages(path_, captured, warn_);
    }
    change(values);

    const qint64 earlierSize = file.exists() ? file.size() : -1;
    const QDateTime earlierTime = file.exists() ? file.lastModified().toUTC() : QDateTime();
    CheckedSink sink(path_, {kMaxSettingsSize, {}});
    QString failure = sink.open();
    if (failure.isEmpty())
        failure = sink.write(settingsText(values));
    if (failure.isEmpty())
        failure = sink.commit();
    if (!failure.isEmpty())
        return cannotWrite(failure);
    keepLaterTime(earlierSize, earlierTime);
    return true;
}

void SettingsFile::keepLaterTime(qint64 earlierSize, const QDateTime& earlierTime) const
{
    // QSettings reads a file it read before anew only when its size or its time (to the
    // millisecond) differs; a rewrite of the same size within the same millisecond would be read
    // as the earlier file.
    QFile written(path_);
    if (earlierSize < 0 || written.size() != earlierSize ||
        written.fileTime(QFileDevice::FileModificationTime).toUTC() > earlierTime)
        return;
    if (written.open(QIODevice::ReadOnly))
        written.setFileTime(earlierTime.addMSecs(1), QFileDevice::FileModificationTime);
}

} // namespace kp
