// The summary line's texts: the latest known value, staleness, the whole summary and the copy's
// issue line.
#include "app/summary.h"
#include "platform/formatsettings.h"
#include "report/issuetime.h"
#include "report/report.h"
#include "report/stormscale.h"
#include "tests/common/testsupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using kp::StormLevel;

namespace {

// A missing K value, as opposed to 0, which is a known one.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// In seconds, the unit addSecs takes.
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;

QDateTime utc(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// A time separator other than the colon shows whether a text follows the settings it is given or
// has the colon built in.
kp::FormatSettings dotTimeFormat()
{
    kp::FormatSettings fs = kptest::englishFormat();
    fs.timeSeparator = QLatin1Char('.');
    return fs;
}
const QByteArray kProduct = ":Product: Daily Geomagnetic Data          DGD.txt\n";
const QByteArray kMarker = "#  Date        A     K-indices        A     K-indices        A     K-indices\n";

// ---- the latest known value --------------------------------------------------------------------

std::vector<kp::KIndexPoint> pointsOf(const std::vector<double>& ys)
{
    std::vector<kp::KIndexPoint> points(ys.size());
    for (std::size_t i = 0; i < ys.size(); ++i) {
        points[i].x = double(i);
        points[i].y = ys[i];
        points[i].moment = utc(2026, 12, 14, 0).addSecs(qint64(i) * 3 * kHour);
    }
    return points;
}

// The result is an index, not a value: for 1, gap, 0, gap it is 2, the place of the 0. With no
// points or only gaps there is no index at all.
TEST(LatestKnownValue, IsTheLastValueThatIsNotMissing)
{
    const struct
    {
        std::vector<double> ys;
        std::optional<std::size_t> latest;
    } cases[] = {
        {{}, std::nullopt},      {{kNaN, kNaN}, std::nullopt},
        {{1, 2, 3}, 2},          {{3.67, 6.67, 0.67, 4, kNaN, kNaN, kNaN, kNaN}, 3}, // the incomplete day
        {{1, kNaN, 0, kNaN}, 2},                                                     // 0 is a known value
        {{kNaN, 5}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kp::latestKnownIndex(pointsOf(c.ys)), c.latest) << c.ys.size();
}

// ---- staleness ---------------------------------------------------------------------------------

TEST(Staleness, AroundTheSixHourEdgeAndInWholeUnits)
{
    // The newest value covers 09-12 UTC: its age counts from 12:00, the end of its interval.
    const QDateTime newest = utc(2026, 12, 14, 9);
    const QDateTime end = utc(2026, 12, 14, 12);
    const struct
    {
        // Seconds from the end of the newest interval to now; negative while that interval is
        // still running or lies ahead.
        qint64 age;
        const char* text;
    } cases[] = {
        {-kDay, ""},      // a clock behind the data
        {-2 * kHour, ""}, // the interval is still running
        {0, ""},
        {6 * kHour - 1, ""},
        {6 * kHour, ""},
        {6 * kHour + 1, "The newest value is 6 hours old."},
        {7 * kHour, "The newest value is 7 hours old."},
        {kDay - 1, "The newest value is 23 hours old."},
        {kDay, "The newest value is 1 day old."},
        {2 * kDay + 5 * kHour, "The newest value is 2 days old."},
        {40 * kDay, "The newest value is 40 days old."},
    };
    // The limit itself is not stale yet: exactly 6 hours gives no text, one second more does.
    // Units are cut, not rounded: a second short of a day is 23 hours, and 2 days 5 hours is 2
    // days.
    for (const auto& c : cases) {
        EXPECT_EQ(kp::staleText(newest, end.addSecs(c.age)), QString::fromLatin1(c.text)) << c.age;
        // The clock may give local time: the age is the same.
        const QDateTime localNow = end.addSecs(c.age).toOffsetFromUtc(5 * kHour);
        EXPECT_EQ(kp::staleText(newest, localNow), QString::fromLatin1(c.text)) << c.age;
    }
    // Without a valid newest moment there is no age to tell, so no text.
    EXPECT_TRUE(kp::staleText(QDateTime(), newest).isEmpty());
}

TEST(Staleness, AReportOnTimeIsNeverStale)
{
    // Issued at 15:30 with the value for 12-15 UTC its newest; the next issue is at 18:30. Counted
    // from the interval's start it looked 6.5 hours old at 18:29; counted from its end it is 3.5
    // hours old then, and turns stale only after 21:00, when the 18:30 issue has not come.
    const QDateTime newest = utc(2026, 12, 14, 12);
    EXPECT_EQ(kp::staleText(newest, utc(2026, 12, 14, 18, 29)), QString());
    // The interval ends at 15:00, so 21:00 is exactly six hours later and still within the limit.
    EXPECT_EQ(kp::staleText(newest, utc(2026, 12, 14, 21, 0)), QString());
    EXPECT_EQ(kp::staleText(newest, utc(2026, 12, 14, 21, 1)), "The newest value is 6 hours old.");
}

TEST(WatchLine, NextCheckOrCheckingNow)
{
    // The 42 seconds are there to be dropped: the text says 18:37, not 18:38.
    const QDateTime due = QDateTime(QDate(2026, 12, 14), QTime(18, 37, 42), Qt::UTC);
    EXPECT_EQ(kp::watchText(due, false, kptest::englishFormat()), "next check 18:37 UTC");
    // The same instant held at two hours ahead of UTC, where the clock reads 20:37; the text must
    // still give UTC.
    EXPECT_EQ(kp::watchText(due.toOffsetFromUtc(2 * kHour), false, dotTimeFormat()), "next check 18.37 UTC");
    EXPECT_EQ(kp::watchText(utc(2026, 12, 15, 0, 5), false, kptest::englishFormat()), "next check 00:05 UTC");
    // A running check wins over a valid due time; with neither, the next line expects an empty
    // text.
    EXPECT_EQ(kp::watchText(due, true, kptest::englishFormat()), "checking now");
    EXPECT_EQ(kp::watchText(QDateTime(), false, kptest::englishFormat()), QString());
}

// ---- the whole summary ------------------------------------------------------------------------

QByteArray smallReport(const QByteArray& issuedLine, const QByteArray& lastValues)
{
    const QByteArray values = "    27  2 1 3 5 0 0 6 4     5  1 5 0 3 0 1 6 6    16   ";
    return kProduct + issuedLine + "#\n" + kMarker + "2023 10 31" + values +
           "1.00 2.00 3.00 4.00 5.00 6.00 7.00 8.00\n" + "2023 11 01" + values + lastValues + "\n";
}

TEST(Summary, FromAScannedReport)
{
    const QByteArray report =
        smallReport(":Issued: 1530 UT 01 Nov 2023\n", "0.67 5.33 2.00 4.67 3.67 1.33 0.00 3.33");
    kp::ReportContent content;
    kp::scanReport(report, kptest::englishFormat(), content, 2023);
    // Two days of eight values. The test must stop here if the count is wrong, since index 11 is
    // read next.
    ASSERT_EQ(content.points.size(), 16u);
    // Index 11 is the fourth interval of the second day (11 - 8 = 3), which starts at 3 * 3 =
    // 09:00.
    EXPECT_EQ(content.points[11].moment, utc(2023, 11, 1, 9));
    // QDateTime's == compares instants, so a moment held in local time could pass the line above;
    // the time spec needs its own check.
    EXPECT_EQ(content.points[11].moment.timeSpec(), Qt::UTC);

    const struct
    {
        // The last value, 3.33, covers 21:00 to midnight. At 23:00 it is still running, so there
        // is no stale line; 4 November 00:00 is two full days past its end.
        QDateTime now;
        kp::FormatSettings fs;
        const char* text;
    } cases[] = {
        {utc(2023, 11, 1, 23), kptest::englishFormat(),
         "Issued 01.11.23 15:30 UTC\nLatest Kp 3+ at 01.11.23 21:00 UTC\nLevel: quiet"},
        {utc(2023, 11, 4, 0), dotTimeFormat(),
         "Issued 01.11.23 15.30 UTC\nLatest Kp 3+ at 01.11.23 21.00 UTC\nLevel: quiet\n"
         "The newest value is 2 days old."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kp::buildSummary(kp::reportIssueTime(report), content.points, c.now, c.fs).plainText(),
                  QString::fromLatin1(c.text));
}

TEST(Summary, LevelColourAndWarning)
{
    // The gaps at the end are skipped, so the latest value is 5.33 at 03:00. Its interval ends at
    // 06:00 on the 14th, and 00:00 on the 20th is 5 days 18 hours later, cut to 5 days.
    std::vector<kp::KIndexPoint> points = pointsOf({2, 5.33, kNaN, kNaN});
    const kp::Summary summary = kp::buildSummary(kp::reportIssueTime(QByteArray()), points,
                                                 utc(2026, 12, 20, 0), kptest::englishFormat());
    EXPECT_EQ(summary.issued, QString()); // no ":Issued:" line: the latest value is still there
    EXPECT_EQ(summary.latest, "Latest Kp 5+ at 14.12.26 03:00 UTC");
    EXPECT_EQ(summary.level, "G1 minor storm");
    // Compared with the colour function rather than a fixed colour, so a change of palette leaves
    // this test alone.
    EXPECT_EQ(summary.levelColor, kp::stormLevelColor(StormLevel::G1));
    EXPECT_EQ(summary.stale, "The newest value is 5 days old.");
}

TEST(Summary, ReportWithoutKnownValues)
{
    const kp::Summary summary =
        kp::buildSummary(kp::reportIssueTime(":Issued: 0230 UT 14 Dec 2026\n"), pointsOf({kNaN, kNaN}),
                         utc(2026, 12, 20, 0), kptest::englishFormat());
    // The message takes the place of the latest value, and the level and stale texts leave no
    // blank lines behind, though now is days after the issue.
    EXPECT_EQ(summary.plainText(), "Issued 14.12.26 02:30 UTC\nThe report holds no planetary K value.");
    EXPECT_FALSE(summary.levelColor.isValid());
}

TEST(CopyIssueLine, FromTheCopysIssueLineOrNothing)
{
    // The text begins with a newline so that it can be added straight after another one. Its date
    // comes from the issue line, 2018, and not from the 2023 data rows.
    EXPECT_EQ(kp::copyIssueLine(
                  kp::reportIssueTime(smallReport(":Issued: 0230 UT 30 Oct 2018\n", "1 2 3 4 5 6 7 8")),
                  kptest::englishFormat()),
              "\nThe copy's report was issued 30.10.18 02:30 UTC.");
    // Without an issue line the dates of the data rows are no substitute: the result is empty, as
    // it is for an empty report.
    EXPECT_EQ(kp::copyIssueLine(kp::reportIssueTime(smallReport(QByteArray(), "1 2 3 4 5 6 7 8")),
                                kptest::englishFormat()),
              QString());
    EXPECT_EQ(kp::copyIssueLine(kp::reportIssueTime(QByteArray()), kptest::englishFormat()), QString());
}

} // namespace
