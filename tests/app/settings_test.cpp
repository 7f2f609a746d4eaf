// The settings file: defaults without a file, what is written reads back, and a damaged file or
// a value out of range gives that key's default and a line of warning, never a failure.
#include "app/settings.h"
#include "app/settingstext.h"
#include "testing/testfiles.h"
#include "tests/common/smallfilesystem.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <ctime>
#include <gtest/gtest.h>
#include <utility>

using kp::StormLevel;

namespace {

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // A file in a folder that does not exist yet, as on a first start.
    QString path() const { return dir_.filePath(QStringLiteral("kpviewer/kpviewer.conf")); }

    kp::SettingsFile file()
    {
        return kp::SettingsFile(path(), [this](const QString& line) { warnings << line; });
    }

    void write(const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
        ASSERT_TRUE(kptest::writeAll(path(), bytes));
    }

    QStringList warnings;

private:
    QTemporaryDir dir_;
};

TEST_F(SettingsFileTest, DefaultsWithoutAFile)
{
    EXPECT_EQ(file().watchSettings(), kp::WatchSettings());
    const kp::WatchSettings defaults;
    EXPECT_TRUE(defaults.refreshAutomatically);
    EXPECT_FALSE(defaults.loadAtStart);
    EXPECT_EQ(defaults.threshold, StormLevel::G1);
    EXPECT_FALSE(defaults.keepInTray);
    EXPECT_EQ(file().alertState(), kp::AlertState());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(path())); // reading writes nothing
}

TEST_F(SettingsFileTest, WrittenSettingsReadBack)
{
    const kp::WatchSettings cases[] = {
        {false, true, std::nullopt, true},
        {true, false, StormLevel::Active, false},
        {true, true, StormLevel::G5, true},
    };
    for (const kp::WatchSettings& settings : cases) {
        ASSERT_TRUE(file().setWatchSettings(settings));
        EXPECT_EQ(file().watchSettings(), settings) << kp::thresholdKey(settings.threshold).toStdString();
    }
    const kp::AlertState state{QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC), StormLevel::G3};
    ASSERT_TRUE(file().setAlertState(state));
    EXPECT_EQ(file().alertState(), state);
    EXPECT_EQ(file().watchSettings(), cases[2]); // the alert state leaves the choices alone
    EXPECT_TRUE(kptest::readAll(path()).contains("lastMoment=2026-12-14T12:00:00Z"));
    ASSERT_TRUE(file().setAlertState({}));
    EXPECT_EQ(file().alertState(), kp::AlertState());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(SettingsFileTest, HandWrittenFile)
{
    write("[refresh]\nautomatic=false\nloadAtStart=true\n[alerts]\nthreshold=G3\n"
          "lastMoment=2026-12-14T09:00:00Z\nlastLevel=G2\n[tray]\nkeepWatching=true\n");
    EXPECT_EQ(file().watchSettings(), (kp::WatchSettings{false, true, StormLevel::G3, true}));
    EXPECT_EQ(file().alertState(),
              (kp::AlertState{QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC), StormLevel::G2}));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The time zone of this process, set for as long as it lives.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), before_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (had_)
            qputenv("TZ", before_);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool had_;
    QByteArray before_;
};

// The kept alert moments are UTC, as they are written: one written by hand without a zone reads
// as UTC in every time zone (far east, half-hour west, one whose clocks skip that hour); one with
// a zone keeps it.
TEST_F(SettingsFileTest, AlertMomentsWithoutAZoneAreUtc)
{
    const struct
    {
        const char* written;
        QDateTime moment;
    } cases[] = {
        {"2026-12-14T09:00:00", QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC)},
        {"2026-12-14T09:00", QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC)},
        {"2026-03-29T02:00:00", QDateTime(QDate(2026, 3, 29), QTime(2, 0), Qt::UTC)},
        {"2026-12-14T09:00:00Z", QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC)},
        {"2026-12-14T11:00:00+02:00", QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC)},
    };
    for (const char* zone : {"Pacific/Kiritimati", "America/St_Johns", "Europe/Berlin"}) {
        const ScopedTimeZone inZone(zone);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.written);
            write(QByteArray("[alerts]\nlastMoment=") + c.written +
                  "\nlastLevel=G2\nlastForecastIssue=" + c.written + "\n");
            warnings.clear();
            const kp::AlertState state = file().alertState();
            EXPECT_EQ(state.moment.toUTC(), c.moment);
            EXPECT_EQ(state.moment.timeSpec(), Qt::UTC);
            EXPECT_EQ(state.level, StormLevel::G2);
            const kp::ForecastAlertState forecast = file().forecastAlertState();
            EXPECT_EQ(forecast.issued.toUTC(), c.moment);
            EXPECT_EQ(forecast.issued.timeSpec(), Qt::UTC);
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        }
    }
}

// QSettings reads a value written as "@Variant(...)" as a serialized value; one of a type nobody
// knows makes Qt print its own line. It goes through the file's warnings, named like the others,
// and the key keeps its default.
TEST_F(SettingsFileTest, SerializedValueOfAnUnknownTypeIsOneNamedWarning)
{
    write("[alerts]\nthreshold=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x3zzz)\nlastLevel=G2\n"
          "[refresh]\nautomatic=false\n");
    EXPECT_EQ(file().watchSettings(), (kp::WatchSettings{false, false, StormLevel::G1, false}));
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("kpviewer: "))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(path())) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("unknown user type"))) << warnings[0].toStdString();

    // Writing reads every section of the file, also one no key of ours is in: the same line.
    write("[other]\nmine=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x3zzz)\n");
    warnings.clear();
    ASSERT_TRUE(file().setChartRange(kp::HistoryRange::All));
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("kpviewer: the settings file ")))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("unknown user type"))) << warnings[0].toStdString();
    EXPECT_EQ(file().chartRange(), kp::HistoryRange::All);
}

// The forecast's alert keeps its own key: writing either state leaves the other as it was.
TEST_F(SettingsFileTest, ForecastAlertStateIsApartFromTheMeasuredOne)
{
    EXPECT_EQ(file().forecastAlertState(), kp::ForecastAlertState());
    const kp::AlertState measured{QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC), StormLevel::G1};
    const kp::ForecastAlertState forecast{QDateTime(QDate(2026, 12, 13), QTime(22, 5), Qt::UTC)};
    ASSERT_TRUE(file().setAlertState(measured));
    ASSERT_TRUE(file().setForecastAlertState(forecast));
    EXPECT_EQ(file().alertState(), measured);
    EXPECT_EQ(file().forecastAlertState(), forecast);
    EXPECT_TRUE(kptest::readAll(path()).contains("lastForecastIssue=2026-12-13T22:05:00Z"));
    ASSERT_TRUE(file().setAlertState({}));
    EXPECT_EQ(file().forecastAlertState(), forecast);
    ASSERT_TRUE(file().setAlertState(measured));
    ASSERT_TRUE(file().setForecastAlertState({}));
    EXPECT_EQ(file().forecastAlertState(), kp::ForecastAlertState());
    EXPECT_EQ(file().alertState(), measured);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();

    write("[alerts]\nlastForecastIssue=last night\n");
    EXPECT_EQ(file().forecastAlertState(), kp::ForecastAlertState());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(
        warnings[0].contains(QStringLiteral("alerts/lastForecastIssue=last night is not a valid value")))
        << warnings[0].toStdString();
}

TEST_F(SettingsFileTest, ValuesOutOfRangeGiveTheirDefaultsAndOneLineEach)
{
    const struct
    {
        const char* file;
        kp::WatchSettings settings;
        const char* warning; // a part of the one line expected
    } cases[] = {
        {"[alerts]\nthreshold=G9\n[refresh]\nautomatic=false\n",
         {false, false, StormLevel::G1, false},
         "alerts/threshold=G9 is not a valid value; using G1"},
        {"[alerts]\nthreshold=quiet\n", {}, "alerts/threshold=quiet"},
        {"[refresh]\nautomatic=maybe\n", {}, "refresh/automatic=maybe is not a valid value; using true"},
        {"[refresh]\nloadAtStart=1\n[alerts]\nthreshold=off\n",
         {true, false, std::nullopt, false},
         "refresh/loadAtStart=1"},
        {"[tray]\nkeepWatching=\n", {}, "tray/keepWatching="},
    };
    for (const auto& c : cases) {
        write(c.file);
        warnings.clear();
        EXPECT_EQ(file().watchSettings(), c.settings) << c.file;
        ASSERT_EQ(warnings.size(), 1) << c.file << warnings.join('\n').toStdString();
        EXPECT_TRUE(warnings[0].contains(QString::fromLatin1(c.warning))) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(path())) << warnings[0].toStdString();
    }
}

TEST_F(SettingsFileTest, WindowGeometryReadsBackAndADamagedOneIsNone)
{
    EXPECT_EQ(file().windowGeometry(), std::nullopt);
    const kp::WindowGeometry kept[] = {{QRect(-1200, 40, 806, 375), false}, {QRect(10, 20, 900, 500), true}};
    for (const kp::WindowGeometry& geometry : kept) {
        ASSERT_TRUE(file().setWindowGeometry(geometry));
        EXPECT_EQ(file().windowGeometry(), geometry);
        EXPECT_EQ(QSettings(path(), QSettings::IniFormat).value(QStringLiteral("window/geometry")).toString(),
                  geometry.maximized ? QStringLiteral("10 20 900 500 maximized")
                                     : QStringLiteral("-1200 40 806 375"));
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();

    for (const char* value : {"10 20 900", "10 20 0 500", "10 20 900 500 minimized", "a b c d", "\"\"",
                              "1 2 3 4 5 6"}) {
        write(QByteArray("[window]\ngeometry=") + value + "\n");
        warnings.clear();
        EXPECT_EQ(file().windowGeometry(), std::nullopt) << value;
        ASSERT_EQ(warnings.size(), 1) << value << warnings.join('\n').toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("window/geometry="))) << warnings[0].toStdString();
    }
}

TEST_F(SettingsFileTest, DamagedFileKeepsWhatReadsAndTheDefaultsForTheRest)
{
    write("\x01\x02\xff\xfe garbage\n=\n[[\n[alerts]\nthreshold=G2\nlastMoment=yesterday\nlastLevel=G2\n"
          "[refresh]\nloadAtStart=\xff\xfe\n");
    const kp::WatchSettings settings = file().watchSettings();
    EXPECT_EQ(settings.threshold, StormLevel::G2);
    EXPECT_FALSE(settings.loadAtStart);
    EXPECT_TRUE(settings.refreshAutomatically);
    // One line for the damage, one for the value that does not read.
    ASSERT_EQ(warnings.size(), 2) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("damaged"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].contains(QStringLiteral("refresh/loadAtStart="))) << warnings[1].toStdString();

    warnings.clear();
    EXPECT_EQ(file().alertState(), kp::AlertState()); // half a state is none
    EXPECT_TRUE(warnings.join('\n').contains(QStringLiteral("alerts/lastMoment=yesterday")))
        << warnings.join('\n').toStdString();

    // Writing over it works and gives a file that reads.
    warnings.clear();
    const kp::AlertState state{QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC), StormLevel::G2};
    EXPECT_TRUE(file().setAlertState(state));
    EXPECT_EQ(file().alertState(), state);
}

// The range the window shows: the report's by default, each written range read back in the
// command line's words, and anything else the default with one line.
TEST_F(SettingsFileTest, ChartRange)
{
    EXPECT_EQ(file().chartRange(), kp::HistoryRange::Report);
    for (const auto& [range, key] : {std::pair{kp::HistoryRange::All, "range=all"},
                                     std::pair{kp::HistoryRange::Year, "range=1y"},
                                     std::pair{kp::HistoryRange::Report, "range=30d"}}) {
        ASSERT_TRUE(file().setChartRange(range));
        EXPECT_EQ(file().chartRange(), range) << key;
        EXPECT_TRUE(kptest::readAll(path()).contains(key)) << kptest::readAll(path()).toStdString();
    }
    // The range leaves the other choices alone, and they leave it.
    ASSERT_TRUE(file().setChartRange(kp::HistoryRange::All));
    const kp::WatchSettings watch{false, true, StormLevel::G4, true};
    ASSERT_TRUE(file().setWatchSettings(watch));
    EXPECT_EQ(file().chartRange(), kp::HistoryRange::All);
    EXPECT_EQ(file().watchSettings(), watch);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();

    for (const char* damaged : {"[chart]\nrange=2y\n", "[chart]\nrange=\n", "[chart]\nrange=ALL\n"}) {
        write(damaged);
        warnings.clear();
        EXPECT_EQ(file().chartRange(), kp::HistoryRange::Report) << damaged;
        ASSERT_EQ(warnings.size(), 1) << damaged << warnings.join('\n').toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("chart/range="))) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].endsWith(QStringLiteral("using 30d"))) << warnings[0].toStdString();
    }
}

TEST_F(SettingsFileTest, AFolderInThePlaceOfTheFile)
{
    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_EQ(file().watchSettings(), kp::WatchSettings());
    EXPECT_FALSE(
        file().setAlertState({QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC), StormLevel::G2}));
    EXPECT_FALSE(warnings.isEmpty());
}

// Two states of the same size written one after the other, each read back at once: the reading
// sees the file just written, not the one before it (QSettings reads a file anew only when its
// size or time differs from the last reading's). On a tmpfs, where a write takes a few
// microseconds, so several fall within one millisecond of the file's time.
TEST(SettingsFileOnATmpfs, EachWriteReadsBackAtOnce)
{
    KPTEST_ON_SMALL_FILE_SYSTEM(disk, 1024 * 1024);
    QStringList warnings;
    kp::SettingsFile file(QDir(disk.path()).filePath(QStringLiteral("kpviewer.conf")),
                          [&](const QString& line) { warnings << line; });
    const QDateTime moment(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);
    for (int round = 0; round < 200; ++round) {
        for (const StormLevel level : {StormLevel::G2, StormLevel::G3}) {
            ASSERT_TRUE(file.setAlertState({moment, level}));
            ASSERT_EQ(file.alertState(), (kp::AlertState{moment, level})) << "round " << round;
        }
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// A write keeps every key it does not know, as QSettings reads it: written by another program (or
// by hand, or by a later kpviewer) with values of every kind QSettings keeps.
TEST_F(SettingsFileTest, AWriteKeepsTheKeysItDoesNotKnow)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    QVariantMap foreign = {
        {QStringLiteral("top"), QStringLiteral("a key without a section")},
        {QStringLiteral("other/list"), QStringList{QStringLiteral("one"), QStringLiteral("two, three")}},
        {QStringLiteral("other/bytes"), QByteArray("\x00\x01\xff bytes", 9)},
        {QStringLiteral("other/rect"), QRect(1, 2, 3, 4)},
        {QStringLiteral("other/deeper/key with blanks"), QStringLiteral(" spaced; out = \"quoted\" ")},
        {QStringLiteral("alerts/threshold"), QStringLiteral("G3")},
    };
    {
        QSettings other(path(), QSettings::IniFormat);
        for (auto it = foreign.constBegin(); it != foreign.constEnd(); ++it)
            other.setValue(it.key(), it.value());
        other.sync();
        ASSERT_EQ(other.status(), QSettings::NoError);
    }

    ASSERT_TRUE(file().setChartRange(kp::HistoryRange::All));

    foreign.insert(QStringLiteral("chart/range"), QStringLiteral("all"));
    const QSettings read(path(), QSettings::IniFormat);
    QVariantMap back;
    for (const QString& key : read.allKeys())
        back.insert(key, read.value(key));
    EXPECT_EQ(back, foreign);
    EXPECT_EQ(file().watchSettings().threshold, StormLevel::G3);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// On a full file system (a small tmpfs in a mount namespace of its own) a write fails, says why,
// and leaves the earlier file byte for byte; with room again it goes through. With no byte free,
// and with one page free: room for a lock file beside the settings, not for the settings.
TEST(SettingsFileFullDisk, KeepsTheEarlierFileAndSaysWhy)
{
    KPTEST_ON_SMALL_FILE_SYSTEM(disk, 64 * 1024);
    constexpr qint64 kPage = 4096;
    const QString path = QDir(disk.path()).filePath(QStringLiteral("kpviewer/kpviewer.conf"));
    const kp::AlertState earlier{QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC), StormLevel::G2};
    const kp::AlertState later{QDateTime(QDate(2026, 12, 15), QTime(3, 0), Qt::UTC), StormLevel::G4};
    for (const qint64 free : {qint64(0), kPage}) {
        SCOPED_TRACE(free == 0 ? "no byte free" : "one page free");
        QStringList warnings;
        kp::SettingsFile file(path, [&](const QString& line) { warnings << line; });
        ASSERT_TRUE(file.setWatchSettings({true, false, StormLevel::G1, false}));
        ASSERT_TRUE(file.setAlertState(earlier));
        const QByteArray before = kptest::readAll(path);
        ASSERT_TRUE(disk.fill(free)) << disk.failure().toStdString();

        EXPECT_FALSE(file.setAlertState(later));
        EXPECT_FALSE(file.setWatchSettings({false, true, StormLevel::G1, true}));

        ASSERT_EQ(warnings.size(), 2) << warnings.join('\n').toStdString();
        for (const QString& warning : warnings) {
            EXPECT_TRUE(warning.startsWith(
                QStringLiteral("kpviewer: the settings file %1 cannot be written: ").arg(path)))
                << warning.toStdString();
            EXPECT_TRUE(warning.endsWith(QStringLiteral("No space left on device"))) << warning.toStdString();
        }
        EXPECT_TRUE(kptest::readAll(path) == before) << "the earlier file changed";
        EXPECT_EQ(file.alertState(), earlier);
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("kpviewer.conf")});

        disk.free();
        EXPECT_TRUE(file.setAlertState(later));
        EXPECT_EQ(file.alertState(), later);
    }
}

// The settings file's text, read back by QSettings: every key and value as it was written, in
// each of the forms that need escaping, quoting or a form of their own.
TEST(SettingsText, QSettingsReadsBackWhatWasWritten)
{
    const struct
    {
        const char* name;
        QString key;
        QVariant value;
    } cases[] = {
        {"plain", QStringLiteral("alerts/lastMoment"), QStringLiteral("2026-12-14T12:00:00Z")},
        {"empty", QStringLiteral("a/empty"), QString()},
        {"at sign first", QStringLiteral("a/at"), QStringLiteral("@Variant(not one)")},
        {"quotes and backslashes", QStringLiteral("a/quoted"), QStringLiteral("say \"hi\" \\ there")},
        {"comma, semicolon, equals", QStringLiteral("a/separators"), QStringLiteral("a,b;c=d")},
        {"blanks around", QStringLiteral("a/blanks"), QStringLiteral("  padded  ")},
        {"line ends and tabs", QStringLiteral("a/controls"), QStringLiteral("one\ntwo\r\tthree\x01four")},
        {"control then hex digit", QStringLiteral("a/hex"),
         QStringLiteral("\x01"
                        "abc\x02"
                        "F9")},
        {"a NUL inside", QStringLiteral("a/nul"),
         QString(QStringLiteral("a\0"
                                "1b"))},
        {"beyond ASCII", QStringLiteral("a/utf8"), QStringLiteral("Kp \u00fcber \u2264 9 \U0001F30C")},
        {"list", QStringLiteral("a/list"),
         QStringList{QStringLiteral("x"), QStringLiteral("y, z"), QString()}},
        {"bytes", QStringLiteral("a/bytes"), QByteArray("\x00\x7f\x80\xff)(", 6)},
        {"another kind", QStringLiteral("a/rect"), QRect(-1, 2, 30, 40)},
        {"a moment", QStringLiteral("a/moment"), QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC)},
        {"key without a section", QStringLiteral("lonely"), QStringLiteral("value")},
        {"section named general", QStringLiteral("General/key"), QStringLiteral("value")},
        {"odd key", QStringLiteral("odd section %/key \u00e9=;\u4e2d"), QStringLiteral("value")},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        // A file of its own each, so no earlier reading of it is in QSettings' memory.
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".conf"));
        ASSERT_TRUE(kptest::writeAll(path, kp::settingsText({{c.key, c.value}})));
        const QSettings read(path, QSettings::IniFormat);
        EXPECT_EQ(read.status(), QSettings::NoError) << c.name;
        EXPECT_EQ(read.allKeys(), QStringList{c.key})
            << c.name << ": " << kptest::readAll(path).toStdString();
        EXPECT_EQ(read.value(c.key), c.value) << c.name << ": " << kptest::readAll(path).toStdString();
    }
}

TEST(SettingsPath, FollowsXdgConfigHome)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/somewhere");
    EXPECT_EQ(kp::defaultSettingsPath(), QStringLiteral("/tmp/somewhere/kpviewer/kpviewer.conf"));
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(kp::defaultSettingsPath(),
              QDir::homePath() + QStringLiteral("/.config/kpviewer/kpviewer.conf"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(kp::defaultSettingsPath(),
              QDir::homePath() + QStringLiteral("/.config/kpviewer/kpviewer.conf"));
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST(SettingsThreshold, WordsBothWays)
{
    const struct
    {
        const char* key;
        kp::AlertThreshold threshold;
    } cases[] = {{"off", std::nullopt},  {"active", StormLevel::Active}, {"G1", StormLevel::G1},
                 {"G2", StormLevel::G2}, {"G3", StormLevel::G3},         {"G4", StormLevel::G4},
                 {"G5", StormLevel::G5}};
    for (const auto& c : cases) {
        EXPECT_EQ(kp::thresholdKey(c.threshold), QLatin1String(c.key));
        kp::AlertThreshold read = kp::StormLevel::G4;
        EXPECT_TRUE(kp::thresholdFromKey(QLatin1String(c.key), read)) << c.key;
        EXPECT_EQ(read, c.threshold) << c.key;
    }
    for (const char* word : {"", "g1", "G0", "G6", "quiet", "OFF"}) {
        kp::AlertThreshold read = kp::StormLevel::G4;
        EXPECT_FALSE(kp::thresholdFromKey(QLatin1String(word), read)) << word;
        EXPECT_EQ(read, kp::StormLevel::G4) << word;
    }
}

} // namespace
