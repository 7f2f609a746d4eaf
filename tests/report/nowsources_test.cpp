// The readers of NOAA's now sources: the one-minute estimated Kp and the real-time solar wind's
// field and plasma, on the samples as served in 2026 and on small files of each fault (rows in
// either order, inactive spacecraft with newer rows, nulls, fill values, the old array shape, HTML,
// a field missing from every row, time tags with seconds).
#include "report/nowcast.h"
#include "report/solarwind.h"
#include "tests/common/testsupport.h"
#include "tests/ftp/qtprinters.h"

#include <gtest/gtest.h>

namespace {

// Feeds recorded files and small JSON texts to the three readers, for the estimated Kp, the solar
// wind's field and its plasma, and compares what they return. The Kp reader gives a list of points
// sorted by time; the solar wind readers give one newest value per quantity, each with its own
// time. All of them report trouble through a failure text, and read() tells whether the result may
// be used. The check functions for the Kp and field files must return that same text, so the tests
// compare both on the same bytes. Expected times are built in UTC.
QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// The solar wind cases all lie on this one day, so they only spell out the time.
QDateTime sep6(int hour, int minute, int second = 0)
{
    return utc(2026, 9, 6, hour, minute, second);
}

// Returns the bytes as they are on disk, so the readers meet the file just as it was stored.
QByteArray sample(const char* name)
{
    return kptest::readAll(kptest::fixturePath(QStringLiteral("swpc/") + QLatin1String(name)));
}

// ---- The one-minute estimated Kp -----------------------------------------------------------

TEST(NowcastReader, TheSampleGivesEveryEstimateInTimeOrder)
{
    const kp::NowcastContent content = kp::readNowcast(sample("planetary_k_index_1m.json"));
    // Stops here with the reader's own reason when the sample isn't read, before front() is called
    // on what could be an empty list.
    ASSERT_TRUE(content.read()) << content.failure.toStdString();
    ASSERT_EQ(content.points.size(), 60u);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(content.points.front(), (kp::NowcastPoint{utc(2026, 7, 9, 4, 3), 0.67}));
    // newest() returns a pointer, so it is tested before the next line follows it.
    ASSERT_NE(content.newest(), nullptr);
    EXPECT_EQ(*content.newest(), (kp::NowcastPoint{utc(2026, 7, 9, 10, 0), 1.67}));
    // The sixty points span 04:03 to 10:00, fewer than one a minute, so only rising times are
    // asked for and not even steps. Strictly less also rules out two points of the same time.
    for (std::size_t i = 1; i < content.points.size(); ++i)
        EXPECT_LT(content.points[i - 1].time, content.points[i].time) << i;
}

struct NowcastCase
{
    const char* what;
    // A null pointer selects the recorded file of the old array shape, which the test loads
    // itself.
    const char* json;
    std::vector<kp::NowcastPoint> points; // when read
    // Also decides whether the case expects success: the test looks at its first character and
    // compares that with read().
    const char* failure;                  // a part of the reason; empty when read
};

const NowcastCase kNowcastCases[] = {
    {"oldest first",
     R"([{"time_tag":"2026-07-09T20:40:00","estimated_kp":5.00},{"time_tag":"2026-07-09T20:41:00","estimated_kp":5.33}])",
     {{utc(2026, 7, 9, 20, 40), 5.0}, {utc(2026, 7, 9, 20, 41), 5.33}},
     ""},
    {"newest first: the newest by its time, not its place",
     R"([{"time_tag":"2026-07-09T20:41:00","estimated_kp":5.33},{"time_tag":"2026-07-09T20:40:00","estimated_kp":5.00}])",
     {{utc(2026, 7, 9, 20, 40), 5.0}, {utc(2026, 7, 9, 20, 41), 5.33}},
     ""},
    {"a restart at the interval's boundary is the newest all the same",
     R"([{"time_tag":"2026-07-09T05:59:00","estimated_kp":1.00},{"time_tag":"2026-07-09T06:00:00","estimated_kp":0.00}])",
     {{utc(2026, 7, 9, 5, 59), 1.0}, {utc(2026, 7, 9, 6, 0), 0.0}},
     ""},
    {"a null estimate, one out of range and a fill are gaps",
     R"([{"time_tag":"2026-07-09T20:40:00","estimated_kp":4.67},{"time_tag":"2026-07-09T20:41:00","estimated_kp":null},
        {"time_tag":"2026-07-09T20:42:00","estimated_kp":-9999},{"time_tag":"2026-07-09T20:43:00","estimated_kp":9.5},
        {"time_tag":"2026-07-09T20:44:00","estimated_kp":"5.00"}])",
     {{utc(2026, 7, 9, 20, 40), 4.67}},
     ""},
    {"time tags with seconds, a trailing Z, and unreadable ones passed over",
     R"([{"time_tag":"2026-07-09T20:40:30","estimated_kp":3.00},{"time_tag":"2026-07-09T20:41:00Z","estimated_kp":3.33},
        {"time_tag":"20:42","estimated_kp":9.00},{"time_tag":"2026-02-30T20:43:00","estimated_kp":9.00},
        {"estimated_kp":9.00},{"time_tag":20260709,"estimated_kp":9.00}])",
     {{utc(2026, 7, 9, 20, 40, 30), 3.0}, {utc(2026, 7, 9, 20, 41), 3.33}},
     ""},
    {"two rows of one time: the later in the file",
     R"([{"time_tag":"2026-07-09T20:40:00","estimated_kp":3.00},{"time_tag":"2026-07-09T20:40:00","estimated_kp":3.33}])",
     {{utc(2026, 7, 9, 20, 40), 3.33}},
     ""},
    {"the old shape, arrays of strings", nullptr, {}, "old shape"},
    {"an HTML page",
     "<!DOCTYPE html>\n<html><body>Sign in</body></html>",
     {},
     "is not JSON: <!DOCTYPE html>"},
    {"empty", "", {}, "the estimated Kp file is empty"},
    {"an object, not a list",
     R"({"time_tag":"2026-07-09T20:40:00","estimated_kp":3.00})",
     {},
     "not a list of rows"},
    {"an empty list", "[]", {}, "holds no rows"},
    {"the field missing from every row",
     R"([{"time_tag":"2026-07-09T20:40:00","kp_index":3}])",
     {},
     "has \"estimated_kp\""},
    {"the field in no row with a value",
     R"([{"time_tag":"2026-07-09T20:40:00","estimated_kp":null}])",
     {},
     "has an estimate and a time"},
};

TEST(NowcastReader, RowsAndFaults)
{
    const QByteArray oldShape = sample("noaa-planetary-k-index.old-arrays.json");
    for (const NowcastCase& c : kNowcastCases) {
        SCOPED_TRACE(c.what);
        const kp::NowcastContent content = kp::readNowcast(c.json ? QByteArray(c.json) : oldShape);
        // Compared in the failing cases too, where the list must be empty and hold no points left
        // over from a half-read file.
        EXPECT_EQ(content.points, c.points);
        // Only a part of the reason is compared, so the wording around it may change. The next
        // line is still needed, since every text contains an empty one.
        EXPECT_TRUE(content.failure.contains(QLatin1String(c.failure))) << content.failure.toStdString();
        EXPECT_EQ(content.read(), *c.failure == '\0');
        // The check must give the same reason as the reader, so a file that is refused can't be
        // one that would have been read.
        EXPECT_EQ(kp::checkNowcast(c.json ? QByteArray(c.json) : oldShape), content.failure);
    }
}

TEST(NowcastReader, TheCheckRefusesMoreThanTheCap)
{
    QByteArray big = sample("planetary_k_index_1m.json");
    // Blanks after the last bracket are allowed in JSON, so the content stays readable and only
    // the size can be the reason. The sample's own bytes carry the total over the cap.
    big.append(QByteArray(kp::kMaxNowSourceSize, ' '));
    EXPECT_EQ(kp::checkNowcast(big), QStringLiteral("the server sent more than 8 MiB"));
}

// ---- The solar wind ------------------------------------------------------------------------

TEST(SolarWindReader, TheSamplesGiveTheNewestActiveRows)
{
    // The field's newest row is the active spacecraft's; the plasma's newest row (17:59, ACE, 357.23
    // km/s) is inactive, so the active one of that minute counts.
    const kp::SolarWindField field = kp::readSolarWindField(sample("rtsw_mag_1m.json"));
    ASSERT_TRUE(field.read()) << field.failure.toStdString();
    EXPECT_EQ(field.bz, (kp::TimedValue{-0.27, sep6(18, 0)}));
    EXPECT_EQ(field.bt, (kp::TimedValue{6.58, sep6(18, 0)}));
    const kp::SolarWindPlasma plasma = kp::readSolarWindPlasma(sample("rtsw_wind_1m.json"));
    ASSERT_TRUE(plasma.read()) << plasma.failure.toStdString();
    // Speed and density share a minute here, but each holds its own time, and the gap cases
    // further down have them differ.
    EXPECT_EQ(plasma.speed, (kp::TimedValue{346.2, sep6(17, 59)}));
    EXPECT_EQ(plasma.density, (kp::TimedValue{5.66, sep6(17, 59)}));
}

// A field row: time, active, source, Bz, Bt (JSON text, "null" for a gap).
QByteArray fieldRow(const char* time, bool active, const char* source, const char* bz, const char* bt)
{
    return QStringLiteral(R"({"time_tag": "%1", "active": %2, "source": "%3", "bx_gsm": 1.0, "bz_gsm": %4, )"
                          R"("bt": %5, "max_data_flag": -9999})")
        .arg(QLatin1String(time), active ? QStringLiteral("true") : QStringLiteral("false"),
             QLatin1String(source), QLatin1String(bz), QLatin1String(bt))
        .toUtf8();
}

// Keeps the rows in the order given, which the cases on newest first and oldest first depend on.
QByteArray rows(const std::vector<QByteArray>& each)
{
    QByteArray json = "[";
    for (std::size_t i = 0; i < each.size(); ++i)
        json += (i ? ", " : "") + each[i];
    return json + "]";
}

struct FieldCase
{
    const char* what;
    QByteArray json;
    // The time belongs to the value and not to the file, so this one and the next may come from
    // different rows.
    kp::TimedValue bz;
    kp::TimedValue bt;
    const char* failure;
};

TEST(SolarWindReader, FieldRowsAndFaults)
{
    // A value as it is by default, expected wherever the reader has found nothing, both in failed
    // files and in one whose values are all null.
    const kp::TimedValue unknown;
    // Each quantity looks for its own newest active row with a value. With Bz null at 20:43, Bz is
    // -9.5 from 20:41 while Bt stays 14.5 from 20:43. Inactive rows don't count however new they
    // are, and a file with nothing else fails. Seconds matter, so 20:43:04 beats 20:43:00. The
    // last case drops nine characters, which leaves the text ending after the name max_data_flag,
    // without its value or the closing brackets.
    const FieldCase cases[] = {
        {"newest first",
         rows({fieldRow("2026-09-06T20:43:00", true, "SOLAR1", "-12.0", "14.5"),
               fieldRow("2026-09-06T20:42:00", true, "SOLAR1", "-11.0", "13.0")}),
         {-12, sep6(20, 43)},
         {14.5, sep6(20, 43)},
         ""},
        {"oldest first",
         rows({fieldRow("2026-09-06T20:42:00", true, "SOLAR1", "-11.0", "13.0"),
               fieldRow("2026-09-06T20:43:00", true, "SOLAR1", "-12.0", "14.5")}),
         {-12, sep6(20, 43)},
         {14.5, sep6(20, 43)},
         ""},
        {"an inactive spacecraft with newer rows, seconds in its time tags",
         rows({fieldRow("2026-09-06T20:44:04", false, "IMAP", "3.0", "4.0"),
               fieldRow("2026-09-06T20:44:00", false, "ACE", "2.0", "3.0"),
               fieldRow("2026-09-06T20:43:00", true, "SOLAR1", "-12.0", "14.5")}),
         {-12, sep6(20, 43)},
         {14.5, sep6(20, 43)},
         ""},
        {"a null on the newest row: the newest row that has the value, with its time",
         rows({fieldRow("2026-09-06T20:43:00", true, "SOLAR1", "null", "14.5"),
               fieldRow("2026-09-06T20:41:00", true, "SOLAR1", "-9.5", "12.0")}),
         {-9.5, sep6(20, 41)},
         {14.5, sep6(20, 43)},
         ""},
        {"fill values are no values",
         rows({fieldRow("2026-09-06T20:43:00", true, "SOLAR1", "-9999", "-9999.0"),
               fieldRow("2026-09-06T20:42:00", true, "SOLAR1", "-99999.9", "14.0"),
               fieldRow("2026-09-06T20:41:00", true, "SOLAR1", "-8.0", "12.0")}),
         {-8, sep6(20, 41)},
         {14, sep6(20, 42)},
         ""},
        {"a time tag with seconds on the active spacecraft",
         rows({fieldRow("2026-09-06T20:43:04", true, "SOLAR1", "-7.0", "9.0"),
               fieldRow("2026-09-06T20:43:00", true, "SOLAR1", "-6.0", "8.0")}),
         {-7, sep6(20, 43, 4)},
         {9, sep6(20, 43, 4)},
         ""},
        {"every value null: read, nothing known",
         rows({fieldRow("2026-09-06T20:43:00", true, "SOLAR1", "null", "null")}), unknown, unknown, ""},
        {"no active row", rows({fieldRow("2026-09-06T20:43:00", false, "ACE", "-12.0", "14.5")}), unknown,
         unknown, "no row of the solar wind file is from the active spacecraft"},
        {"Bz missing from every row", R"([{"time_tag": "2026-09-06T20:43:00", "active": true, "bt": 5.0}])",
         unknown, unknown, "no row of the solar wind file has \"bz_gsm\""},
        {"the products/solar-wind shape: arrays of strings",
         R"([["time_tag","bx_gsm","by_gsm","bz_gsm","lon_gsm","lat_gsm","bt"],)"
         R"(["2026-04-29 20:43:00.000","1.0","2.0","-12.0","3","4","14.5"]])",
         unknown, unknown, "old shape (rows as lists of strings)"},
        {"a 404 page in HTML", "<html><head><title>404 Not Found</title></head></html>", unknown, unknown,
         "the solar wind file is not JSON: <html><head><title>404 Not Found"},
        {"cut in the middle",
         rows({fieldRow("2026-09-06T20:43:00", true, "SOLAR1", "-12.0", "14.5")}).chopped(9), unknown,
         unknown, "is not JSON"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        const kp::SolarWindField field = kp::readSolarWindField(c.json);
        EXPECT_TRUE(field.failure.contains(QLatin1String(c.failure))) << field.failure.toStdString();
        EXPECT_EQ(field.read(), *c.failure == '\0');
        // Checked after a failure too, where both values must still be unknown.
        EXPECT_EQ(field.bz, c.bz);
        EXPECT_EQ(field.bt, c.bt);
        EXPECT_EQ(kp::checkSolarWindField(c.json), field.failure);
    }
}

TEST(SolarWindReader, PlasmaGapsFillsAndMissingFields)
{
    // Speed and density each skip their own gaps. The row at 20:44:06 is inactive; at 20:43 the
    // speed is null and the density a fill. So the speed is 620 from 20:42, written without
    // decimals, and the density, null in that row, comes from 20:40 as 7.25.
    const QByteArray json = R"([
        {"time_tag": "2026-09-06T20:44:06", "active": false, "source": "IMAP", "proton_speed": 700.0, "proton_density": 9.0},
        {"time_tag": "2026-09-06T20:43:00", "active": true, "source": "SOLAR1", "proton_speed": null, "proton_density": -9999},
        {"time_tag": "2026-09-06T20:42:00", "active": true, "source": "SOLAR1", "proton_speed": 620, "proton_density": null},
        {"time_tag": "2026-09-06T20:40:00", "active": true, "source": "SOLAR1", "proton_speed": 610.5, "proton_density": 7.25}
    ])";
    const kp::SolarWindPlasma plasma = kp::readSolarWindPlasma(json);
    ASSERT_TRUE(plasma.read()) << plasma.failure.toStdString();
    EXPECT_EQ(plasma.speed, (kp::TimedValue{620, sep6(20, 42)}));
    EXPECT_EQ(plasma.density, (kp::TimedValue{7.25, sep6(20, 40)}));
    // The field file is no plasma file, and the plasma file no field file.
    EXPECT_EQ(kp::readSolarWindPlasma(sample("rtsw_mag_1m.json")).failure,
              QStringLiteral("no row of the solar wind file has \"proton_speed\""));
    // The swap is tried in both directions, and the whole reason is compared. It names the first
    // field each reader needs, so a file stored under the wrong name is refused and not read as
    // one without values.
    EXPECT_EQ(kp::readSolarWindField(sample("rtsw_wind_1m.json")).failure,
              QStringLiteral("no row of the solar wind file has \"bz_gsm\""));
}

} // namespace
