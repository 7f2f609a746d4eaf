// The settings file: defaults without a file, what is written reads back, and a damaged file or
// a value out of range gives that key's default and a line of warning, never a failure.
#include "app/settings.h"
#include "testing/testfiles.h"

#include <QDir>
#include <QFile>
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
