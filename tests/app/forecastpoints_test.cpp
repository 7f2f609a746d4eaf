// Where the forecast goes after a report: its X continuing the curve's, measured values winning,
// an older forecast shown only while it still looks ahead; and the summary's forecast part.
#include "app/forecastpoints.h"
#include "app/summary.h"
#include "report/issuetime.h"
#include "report/stormscale.h"
#include "tests/common/testsupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Checks how a forecast is laid onto the report's chart and then summed up in words. Small
// builders make a report and a forecast with known moments; kp::shownForecast turns them into
// chart points, and those points go on to the summary. X counts three-hour intervals from the
// report's last point, so expected positions can be worked out by hand. NaN stands for a missing
// value throughout and has to be tested with isnan, as it never equals itself. The last test runs
// the same path on the sample files.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr qint64 kInterval = 3 * 3600;

QDateTime utc(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// A report of Dec 13 and 14, 2026: 16 points, X 0 to 15, the last at 14.12.26 21:00; `known`
// values from the first, NaN after (today's intervals still to come). Point `hole` is NaN too.
std::vector<kp::KIndexPoint> reportOf(int known, int hole = -1)
{
    // The length stays 16 whatever is known, so the last moment, from which X is counted, is the
    // same in each report built here.
    std::vector<kp::KIndexPoint> points(16);
    for (int i = 0; i < 16; ++i) {
        points[std::size_t(i)].x = i;
        // The default hole of -1 matches no index. With 12 known values the last one is at X 11,
        // 33 hours after the start: 14.12.26 09:00.
        points[std::size_t(i)].y = i < known && i != hole ? 2.0 : kNaN;
        points[std::size_t(i)].moment = utc(2026, 12, 13, 0).addSecs(i * kInterval);
    }
    return points;
}

// A forecast of three days from `first`; value k is `values[k]`, or 1 + k / 8 (the day's number)
// when `values` is empty.
kp::ForecastContent forecastFrom(const QDate& first, std::vector<double> values = {})
{
    kp::ForecastContent forecast;
    // Issued on the evening before the first day it covers.
    forecast.issued = QDateTime(first.addDays(-1), QTime(22, 5), Qt::UTC);
    for (int d = 0; d < 3; ++d)
        forecast.days.push_back(first.addDays(d));
    for (int k = 0; k < kp::kForecastPoints; ++k) {
        // The division is between whole numbers, so points 0 to 7 get 1, 8 to 15 get 2 and 16 to
        // 23 get 3. A list that is given must hold a value for each point, as it is indexed
        // without a check.
        const double value = values.empty() ? 1.0 + k / 8 : values[std::size_t(k)];
        // Point 13 falls on the second day at 15:00. A NaN value gets the text "nan" here, so an
        // empty text in the result shows that gaps are cleared on the way.
        forecast.points.push_back(
            {QDateTime(first.addDays(k / 8), QTime(3 * (k % 8), 0), Qt::UTC), value, QString::number(value)});
    }
    return forecast;
}

struct ShownCase
{
    const char* name;
    std::vector<kp::KIndexPoint> report;
    kp::ForecastContent forecast;
    // The report's last point is X 15 at 14.12.26 21:00. A forecast from 14.12 00:00 starts seven
    // intervals earlier, at 8; one from 12.12 starts 23 earlier, at -8.
    double firstX;  // the X of the forecast's first point (each next one is one more)
    // Follows from the last known value, not from the first gap. Known up to X 11, a forecast
    // starting at X 8 shows from point 4, one starting at -8 from point 20, and a hole at X 9
    // changes nothing.
    int firstShown; // the first point with the forecast's value; those before are gaps
    // When false the result must be empty, and the two numbers above are not looked at.
    bool shown = true;
};

// googletest calls this to print a parameter, so a failure shows the case's name rather than raw
// bytes.
void PrintTo(const ShownCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<ShownCase> shownCases()
{
    // Only points 0 to 3 have a value, just the ones the report's measurements cover, so nothing
    // is left to show.
    std::vector<double> damaged(24, 4.0);
    for (int k = 4; k < 24; ++k)
        damaged[std::size_t(k)] = kNaN;
    return {
        // Report known up to 14.12.26 09:00 (X 11); the forecast of Dec 14 to 16 starts at X 8.
        {"OverlapsTheReportsLastDay", reportOf(12), forecastFrom(QDate(2026, 12, 14)), 8, 4},
        {"StartsAfterTheReport", reportOf(16), forecastFrom(QDate(2026, 12, 15)), 16, 0},
        {"GapsInTheReportBeforeItsLastValue", reportOf(12, 9), forecastFrom(QDate(2026, 12, 14)), 8, 4},
        // Known up to 14.12.26 09:00: the forecast of Dec 12 to 14 still has its last four intervals.
        {"OlderForecastStillLooksAhead", reportOf(12), forecastFrom(QDate(2026, 12, 12)), -8, 20},
        {"OlderForecastNoLongerLooksAhead", reportOf(16), forecastFrom(QDate(2026, 12, 11)), 0, 0, false},
        {"ForecastValuesAfterTheReportAllGaps", reportOf(12), forecastFrom(QDate(2026, 12, 14), damaged), 0,
         0, false},
        {"ReportWithoutKnownValues", reportOf(0), forecastFrom(QDate(2026, 12, 14)), 8, 0},
        {"NoReportPoints", {}, forecastFrom(QDate(2026, 12, 14)), 0, 0, false},
        {"NoForecastPoints", reportOf(12), kp::ForecastContent{}, 0, 0, false},
    };
}

class ShownForecast : public ::testing::TestWithParam<ShownCase>
{
};

TEST_P(ShownForecast, ContinuesTheCurveAndGivesWayToMeasuredValues)
{
    const ShownCase& c = GetParam();
    const std::vector<kp::KIndexPoint> shown =
        kp::shownForecast(c.report, c.forecast, kptest::englishFormat());
    // A forecast that adds nothing is dropped whole rather than returned as a row of gaps.
    if (!c.shown) {
        EXPECT_TRUE(shown.empty());
        return;
    }
    // Points covered by measurements stay in the list as gaps, so index k means the same interval
    // in both lists.
    ASSERT_EQ(shown.size(), c.forecast.points.size());
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const kp::KIndexPoint& p = shown[k];
        const kp::ForecastPoint& f = c.forecast.points[k];
        EXPECT_EQ(p.x, c.firstX + double(k)) << k;
        EXPECT_EQ(p.moment, f.start) << k;
        EXPECT_EQ(p.label, f.start.toString(QStringLiteral("dd.MM.yy hh:mm"))) << k;
        EXPECT_EQ(p.color, kp::kForecastColor) << k;
        if (int(k) < c.firstShown) {
            EXPECT_TRUE(std::isnan(p.y)) << k << ": a measured value wins";
            EXPECT_EQ(p.text, QString()) << k;
        } else {
            // Plain equality works because no shown case has a gap of its own from this point on;
            // such a gap has its own test below.
            EXPECT_EQ(p.y, f.value) << k;
            EXPECT_EQ(p.text, f.text) << k;
        }
    }
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ShownForecast, ::testing::ValuesIn(shownCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShownForecast, KeepsItsOwnGapsAndLabelsInTheLocalesTimeSeparator)
{
    std::vector<double> values(24, 3.0);
    // A gap inside the forecast, at 17.12.26 12:00. The report ends before the forecast starts, so
    // no measured value can be the cause of it.
    values[20] = kNaN;
    kp::FormatSettings fs = kptest::englishFormat();
    fs.timeSeparator = QLatin1Char('.');
    const std::vector<kp::KIndexPoint> shown =
        kp::shownForecast(reportOf(16), forecastFrom(QDate(2026, 12, 15), values), fs);
    ASSERT_EQ(shown.size(), 24u);
    EXPECT_TRUE(std::isnan(shown[20].y));
    EXPECT_EQ(shown[20].text, QString()) << "a gap has no text";
    // The value after the gap is still there: a gap does not cut off the rest.
    EXPECT_EQ(shown[21].y, 3.0);
    EXPECT_EQ(shown.front().label, "15.12.26 00.00");
    EXPECT_EQ(shown.back().label, "17.12.26 21.00");
}

TEST(ReportChartX, CountsThreeHourIntervalsFromTheLastPoint)
{
    // Its last points have no value, but their moments still count: X is measured from the last
    // point, known or not.
    const std::vector<kp::KIndexPoint> report = reportOf(12);
    const struct
    {
        QDateTime moment;
        double x;
    } cases[] = {
        {utc(2026, 12, 14, 21), 15},
        {utc(2026, 12, 14, 12), 12},
        {utc(2026, 12, 15, 0), 16},
        {utc(2026, 12, 14, 22, 30), 15.5},
        {utc(2026, 12, 13, 0), 0},
        {utc(2026, 12, 12, 21), -1},
        // The same moment in another time zone.
        {utc(2026, 12, 15, 3).toOffsetFromUtc(5 * 3600), 17},
    };
    // A missing result becomes NaN and fails the comparison. Moments inside an interval give
    // fractions: 22:30 is half an interval after 21:00, so 15.5.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(kp::reportChartX(report, c.moment).value_or(kNaN), c.x)
            << c.moment.toString().toStdString();
    // Without points there is no moment to count from, and an invalid moment has no place on the
    // chart.
    EXPECT_EQ(kp::reportChartX({}, utc(2026, 12, 14, 21)), std::nullopt);
    EXPECT_EQ(kp::reportChartX(report, QDateTime()), std::nullopt);
}

// ---- the summary's forecast part ------------------------------------------------------------

TEST(ForecastSummary, HighestLevelAndItsFirstDay)
{
    using kp::StormLevel;
    const struct
    {
        const char* name;
        std::vector<double> values; // one per interval from 15.12.26 00:00; NaN a gap
        const char* text;
        // Empty where the text gets no colour of its own: below G1, and when there is nothing to
        // tell.
        std::optional<StormLevel> coloured;
    } cases[] = {
        {"G2OnTheSecondDay",
         {2, 3.33, kNaN, 4, 3, 3, 3, 3, 5, 5.67, 5.67, 4}, // 5.67 first at 16.12 03:00
         "Forecast: up to Kp 6- (G2 moderate storm) on 16.12.26",
         StormLevel::G2},
        {"G1", {4.67}, "Forecast: up to Kp 5- (G1 minor storm) on 15.12.26", StormLevel::G1},
        {"G5",
         {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 9},
         "Forecast: up to Kp 9o (G5 extreme storm) on 17.12.26",
         StormLevel::G5},
        {"ActiveIsNotColoured", {3.67, 4.33}, "Forecast: up to Kp 4+ (active) on 15.12.26", std::nullopt},
        {"Quiet", {1, 3.33, 2}, "Forecast: quiet", std::nullopt},
        {"GapsOnly", {kNaN, kNaN}, "", std::nullopt},
        {"Nothing", {}, "", std::nullopt},
    };
    for (const auto& c : cases) {
        // As many points as values, since the summary does not need three full days.
        std::vector<kp::KIndexPoint> points(c.values.size());
        for (std::size_t k = 0; k < points.size(); ++k) {
            points[k].y = c.values[k];
            // 3-hour steps from 15.12.26, split over 3 days by 8 intervals each.
            points[k].moment = utc(2026, 12, 15, 0).addSecs(qint64(k) * kInterval);
        }
        const kp::ForecastSummary summary = kp::forecastSummary(points);
        EXPECT_EQ(summary.text, QString::fromLatin1(c.text)) << c.name;
        if (c.coloured)
            EXPECT_EQ(summary.color, kp::stormLevelColor(*c.coloured)) << c.name;
        else
            EXPECT_FALSE(summary.color.isValid()) << c.name;
    }
}

TEST(ForecastSummary, IsTheSummarysLastPartWhateverTheReportHolds)
{
    // The first four points give way to measurements; the rest hold 1, 2 and 3, so the forecast
    // stays quiet.
    const std::vector<kp::KIndexPoint> shown =
        kp::shownForecast(reportOf(12), forecastFrom(QDate(2026, 12, 14)), kptest::englishFormat());
    ASSERT_FALSE(shown.empty());
    const kp::Summary summary =
        kp::buildSummary(kp::reportIssueTime(":Issued: 0230 UT 14 Dec 2026\n"), reportOf(12),
                         utc(2026, 12, 14, 12), kptest::englishFormat(), shown);
    EXPECT_EQ(summary.plainText(),
              "Issued 14.12.26 02:30 UTC\nLatest Kp 2o at 14.12.26 09:00 UTC\nLevel: quiet\nForecast: quiet");
    EXPECT_FALSE(summary.forecastColor.isValid());

    // With no measured value the whole forecast is shown. All its values are equal, so the first
    // day is named, and the missing issue line leaves out the "Issued" line.
    const kp::Summary unknown = kp::buildSummary(
        kp::reportIssueTime(QByteArray()), reportOf(0), utc(2026, 12, 14, 12), kptest::englishFormat(),
        kp::shownForecast(reportOf(0), forecastFrom(QDate(2026, 12, 14), std::vector<double>(24, 5.33)),
                          kptest::englishFormat()));
    EXPECT_EQ(unknown.plainText(),
              "The report holds no planetary K value.\nForecast: up to Kp 5+ (G1 minor storm) on 14.12.26");
    EXPECT_EQ(unknown.forecastColor, kp::stormLevelColor(kp::StormLevel::G1));

    // Left without forecast points, the summary must have neither the text nor a colour.
    const kp::Summary without = kp::buildSummary(kp::reportIssueTime(QByteArray()), reportOf(12),
                                                 utc(2026, 12, 14, 12), kptest::englishFormat());
    EXPECT_EQ(without.forecast, QString());
    EXPECT_FALSE(without.forecastColor.isValid());
}

// The sample report and the sample forecast that overlaps its last day, read from their files.
TEST(ForecastSummary, SampleReportAndForecast)
{
    kp::ReportContent report;
    kp::scanReport(kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt"))), kptest::englishFormat(),
                   report, 2026);
    const kp::ForecastContent forecast =
        kp::readForecast(kptest::readAll(kptest::fixturePath(QStringLiteral("forecast.txt"))));
    // Thirty days of eight intervals, X 0 to 239. The positions below rest on this count.
    ASSERT_EQ(report.points.size(), 240u);
    ASSERT_TRUE(forecast.readsAsForecast());

    const std::vector<kp::KIndexPoint> shown =
        kp::shownForecast(report.points, forecast, kptest::englishFormat());
    ASSERT_EQ(shown.size(), 24u);
    // The report's last value is 14.12.26 09:00 (X 235); the forecast's first day is 14.12.26.
    EXPECT_EQ(shown.front().x, 232);
    EXPECT_EQ(shown.back().x, 255);
    // Points 0 to 3 are X 232 to 235, which the report has measured; the forecast takes over at
    // 12:00.
    for (std::size_t k = 0; k < shown.size(); ++k)
        EXPECT_EQ(std::isnan(shown[k].y), k < 4) << k;
    EXPECT_EQ(shown[4].label, "14.12.26 12:00");
    EXPECT_EQ(shown[4].y, 2.67);
    EXPECT_EQ(shown[4].text, "2.67");
    const kp::ForecastSummary summary = kp::forecastSummary(shown);
    EXPECT_EQ(summary.text, "Forecast: up to Kp 6- (G2 moderate storm) on 16.12.26");
    EXPECT_EQ(summary.color, kp::stormLevelColor(kp::StormLevel::G2));
}

} // namespace
