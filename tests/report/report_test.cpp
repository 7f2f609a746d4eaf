/*
 * These tests run the report scanner over texts built in memory, over sample files and over paths
 * that cannot be read. Most of them put a marker line before one or more data lines, pass the text
 * through scan(), and compare the points and day-list lines that come out. A day gives eight
 * points, one per three hours, and a missing value stays in its place as a NaN gap, so a point's
 * index is always 8 times its day's index plus its place in the day. A refused date ends the scan
 * with a ConvertError, and scanFailure() keeps what had been read until then. A file that cannot
 * be opened gives an InOutError, and one such case needs a child process with fewer rights.
 */
#include "platform/failure.h"
#include "tests/common/reportlines.h"
#include "tests/common/testsupport.h"
#include "report/report.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <QFile>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using kp::FormatSettings;
using kp::ReportContent;

namespace {

using kptest::dataLine;
using kptest::kGap;
using kptest::kMarkerLine;
using kptest::sameValues;
using kptest::ys;

// Fixes how short years are read, so that the results do not change with the calendar: seen from
// 2024, "74" is 1974 and "73" is 2073.
constexpr int kThisYear = 2024;

// Starts from an empty content each time. A ConvertError is not caught here, so a report that is
// refused unexpectedly fails the calling test.
ReportContent scan(const QByteArray& text, const FormatSettings& fs = kptest::englishFormat())
{
    ReportContent out;
    kp::scanReport(text, fs, out, kThisYear);
    return out;
}

// The failure text of a scan that must fail, with what it read before failing.
QString scanFailure(const QByteArray& text, ReportContent& out)
{
    try {
        kp::scanReport(text, kptest::englishFormat(), out, kThisYear);
    } catch (const kp::ConvertError& e) {
        // out is the caller's object, so the days stored before the throw are still there to be
        // checked.
        return e.message();
    }
    // Matches no real message, so a scan that wrongly succeeds shows up as a plain mismatch in the
    // caller.
    return QStringLiteral("<no failure>");
}

// Follows one ordinary line all the way: the k-th value becomes the point with x = k, labelled and
// timed 3k hours after midnight UTC, and the day line repeats the fields with a blank after each,
// the last included.
TEST(ReportScan, WorkedDataLineGivesEightPointsAndTheDayLine)
{
    const ReportContent c = scan(kMarkerLine + "\n" + dataLine("2024 03 07", "2 3 3 2 1 1 2 3") + "\n");
    // Ends the test on a wrong count, because the loop below indexes eight points.
    ASSERT_EQ(c.points.size(), 8u);
    EXPECT_EQ(ys(c), (std::vector<double>{2, 3, 3, 2, 1, 1, 2, 3}));
    const char* labels[] = {"07.03.24 00:00", "07.03.24 03:00", "07.03.24 06:00", "07.03.24 09:00",
                            "07.03.24 12:00", "07.03.24 15:00", "07.03.24 18:00", "07.03.24 21:00"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(c.points[i].x, i);
        EXPECT_EQ(c.points[i].label, QLatin1String(labels[i]));
        EXPECT_EQ(c.points[i].moment, QDateTime(QDate(2024, 3, 7), QTime(3 * i, 0), Qt::UTC));
        // QDateTime's equality compares moments, so a local time would pass the check above on a
        // machine set to UTC. The time spec therefore gets its own check.
        EXPECT_EQ(c.points[i].moment.timeSpec(), Qt::UTC);
        EXPECT_EQ(c.points[i].color, clLime);
    }
    EXPECT_EQ(c.dayLines, QStringList{QStringLiteral("07.03.2024 - 2 3 3 2 1 1 2 3 ")});
}

// Each case is a report; the expected days are the day-list lines' dates, in order.
struct StateCase
{
    const char* name;
    QByteArray report;
    QStringList days;
};

// Reading is off until a line holds the marker, and that line gives no day itself. After it, blank
// lines and lines that start with # or : are skipped, and a -1 anywhere in a line neither drops
// the day nor stops the reading.
TEST(ReportScan, AfterTheMarkerEveryLineThatHoldsSomethingIsADay)
{
    const QByteArray d1 = dataLine("2024 03 01", "1 1 1 1 1 1 1 1");
    const QByteArray d2 = dataLine("2024 03 02", "2 2 2 2 2 2 2 2");
    const QByteArray d3 = dataLine("2024 03 03", "3 3 3 3 3 3 3 3");
    const QByteArray missing = dataLine("2024 03 04", "1 1 1 1 1 1 1 -1");
    // The row "x -1 #  Date" shows that before reading starts the marker may stand anywhere in the
    // line. Once reading is on, such a line counts as data, as
    // RefusedDatesEndTheScanKeepingEarlierDays shows.
    const StateCase cases[] = {
        {"no marker line", d1 + "\n" + d2, {}},
        {"marker is the last line", d1 + "\n" + kMarkerLine, {}},
        {"marker line itself is not read", kMarkerLine + "\n" + d1, {"01.03.2024"}},
        {"lines before the marker are ignored", d1 + "\n" + kMarkerLine + "\n" + d2, {"02.03.2024"}},
        {"a line with a missing value is a day like the others",
         kMarkerLine + "\n" + d1 + "\n" + missing + "\n" + d2 + "\n" + d3,
         {"01.03.2024", "04.03.2024", "02.03.2024", "03.03.2024"}},
        {"-1 among the station fields is a day",
         kMarkerLine + "\n" +
             QByteArray("2024 03 05   -10 x x x x x x x x x x x x x x x x x x 1 1 1 1 1 1 1 1") + "\n" + d2,
         {"05.03.2024", "02.03.2024"}},
        {"missing-value line before any marker switches nothing on", missing + "\n" + d1, {}},
        {"a line with both -1 and the marker starts reading", QByteArray("x -1 #  Date") + "\n" + d1,
         {"01.03.2024"}},
        {"empty, blank, comment and header lines are no days",
         kMarkerLine + "\n" + d1 + "\n\n   \n# a note\n" + kMarkerLine + "\n:Issued: 0230 UT\n" + d2 + "\n\n",
         {"01.03.2024", "02.03.2024"}},
        {"the real layout's incomplete last day is shown",
         kMarkerLine + "\n" + d1 + "\n" +
             "2024 03 02    -1  1 0 6 2 5-1-1-1    -1  1 3 7 3 4-1-1-1    33   6.00  1.33  1.33  6.33  0.67 "
             "-1.00 -1.00 -1.00",
         {"01.03.2024", "02.03.2024"}},
    };
    for (const StateCase& c : cases) {
        const ReportContent content = scan(c.report);
        QStringList days;
        // The date is the part of the day line before its first blank.
        for (const QString& line : content.dayLines)
            days << line.section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(days, c.days) << c.name;
        // A day with missing values still counts for eight points, which keeps the later days at
        // their places.
        EXPECT_EQ(content.points.size(), size_t(8 * c.days.size())) << c.name;
    }
}

// One data line after the marker: its eight values (gaps as NaN) and its day-list line.
struct FieldCase
{
    const char* name;
    QByteArray line;
    std::vector<double> values;
    const char* dayLine;
};

TEST(ReportScan, FieldsOfBothLayoutsGiveThePlanetaryValues)
{
    // A full line has 30 fields: three for the date, then three groups of one daily number and
    // eight values. The planetary values are the last eight, after 3 + 9 + 9 + 1 = 22 others.
    // Blanks alone cannot separate them, because a minus sign fills the gap between neighbours:
    // "1.00-1.00" is 1.00 and -1.00, and "2-1-1-1" is 2 and three missing values. A mistake in
    // splitting the station groups would shift the planetary values that follow.
    const FieldCase cases[] = {
        // Two-decimal layout.
        {"station outage of one value",
         "2024 05 04     4 -1 1 1 1 2 1 0 1     0  0 0 0 0 0 0 0 0     4   1.33  1.00  1.33  1.00  0.67  1.00  "
         "0.67  1.00",
         {1.33, 1, 1.33, 1, 0.67, 1, 0.67, 1},
         "04.05.2024 - 1.33 1.00 1.33 1.00 0.67 1.00 0.67 1.00 "},
        {"station values run together",
         "2024 05 02    -1  2 1-1-1-1-1-1-1     9  1 2 3 3 2 1 1 1     8   1.67  2.00  2.33  2.00  1.33  1.00  "
         "1.33  2.00",
         {1.67, 2, 2.33, 2, 1.33, 1, 1.33, 2},
         "02.05.2024 - 1.67 2.00 2.33 2.00 1.33 1.00 1.33 2.00 "},
        {"a station's whole day missing",
         "2024 05 03    -1 -1-1-1-1-1-1-1-1    12  2 3 3 4 3 2 1 1    11   2.33  3.00  3.00  3.67  2.67  1.33  "
         "1.33  1.67",
         {2.33, 3, 3, 3.67, 2.67, 1.33, 1.33, 1.67},
         "03.05.2024 - 2.33 3.00 3.00 3.67 2.67 1.33 1.33 1.67 "},
        {"today, known up to noon",
         "2024 05 05    -1  2 2 1 2 2-1-1-1    -1  1 2 3 4 4-1-1-1     9   2.33  2.67  2.33  2.67  2.33 -1.00 "
         "-1.00 -1.00",
         {2.33, 2.67, 2.33, 2.67, 2.33, kGap, kGap, kGap},
         "05.05.2024 - 2.33 2.67 2.33 2.67 2.33 -1.00 -1.00 -1.00 "},
        {"decimal values run together",
         "2024 05 06     4  1 1 1 1 2 1 0 1     0  0 0 0 0 0 0 0 0     4   1.33  1.00-1.00  1.00  0.67  1.00  "
         "0.67  1.00",
         {1.33, 1, kGap, 1, 0.67, 1, 0.67, 1},
         "06.05.2024 - 1.33 1.00 -1.00 1.00 0.67 1.00 0.67 1.00 "},
        // Whole-number layout: the planetary values in two-character fields too.
        {"whole numbers, station values run together",
         "2024 05 02    -1  2 1-1-1-1-1-1-1     9  1 2 3 3 2 1 1 1     8  2 2 2 2 1 1 1 2",
         {2, 2, 2, 2, 1, 1, 1, 2},
         "02.05.2024 - 2 2 2 2 1 1 1 2 "},
        {"whole numbers, one planetary value missing mid-day",
         "2021 06 21    33  1 6 1 3 6 4 2 4    26  5 3 2 3 1 3 4 0    24  7 1 7-1 0 6 4 0",
         {7, 1, 7, kGap, 0, 6, 4, 0},
         "21.06.2021 - 7 1 7 -1 0 6 4 0 "},
        {"whole numbers, today known up to noon",
         "2024 05 05    -1  2 2 1 2 2-1-1-1    -1  1 2 3 4 4-1-1-1     9  2 3 2 3 2-1-1-1",
         {2, 3, 2, 3, 2, kGap, kGap, kGap},
         "05.05.2024 - 2 3 2 3 2 -1 -1 -1 "},
        {"whole numbers, every value of the day missing",
         "2024 05 07    -1 -1-1-1-1-1-1-1-1    -1 -1-1-1-1-1-1-1-1    -1 -1-1-1-1-1-1-1-1",
         {kGap, kGap, kGap, kGap, kGap, kGap, kGap, kGap},
         "07.05.2024 - -1 -1 -1 -1 -1 -1 -1 -1 "},
        // Damage: fewer than 30 fields, words that are no K value.
        {"a short line's missing fields are gaps", dataLine("2024 03 07", "5 6 7"),
         {5, 6, 7, kGap, kGap, kGap, kGap, kGap}, "07.03.2024 - 5 6 7      "},
        {"a line that ends after its date", "2024 03 07",
         {kGap, kGap, kGap, kGap, kGap, kGap, kGap, kGap}, "07.03.2024 -         "},
        {"no numbers and numbers off the scale", dataLine("2024 03 07", "2.33 x 1,5 0.67 9 9.00 9.01 10"),
         {2.33, kGap, kGap, 0.67, 9, 9, kGap, kGap}, "07.03.2024 - 2.33 x 1,5 0.67 9 9.00 9.01 10 "},
    };
    for (const FieldCase& c : cases) {
        // The carriage returns check that the last field of a line comes out without one.
        const ReportContent content = scan(kMarkerLine + "\r\n" + c.line + "\r\n");
        // Gaps are NaN, which a plain comparison of the vectors would report as different even
        // from itself.
        EXPECT_TRUE(sameValues(ys(content), c.values)) << c.name;
        // Each of the eight places adds its field and a blank, even when the field is absent. "5 6
        // 7" is therefore followed by six blanks: one after the 7 and five for the absent fields.
        EXPECT_EQ(content.dayLines, QStringList{QString::fromLatin1(c.dayLine)}) << c.name;
    }
}

// A report after the marker: the days it gives, and which points (by index) are gaps.
struct OutageCase
{
    const char* name;
    QList<QByteArray> lines;
    QStringList days;
    std::vector<int> gaps;
};

// Each situation appears once per layout with the same expected days and gaps, so the two layouts
// are held to the same behaviour.
std::vector<OutageCase> outageCases()
{
    // The same days in both layouts; the planetary fields given separately.
    const auto decimal = [](const char* date, const char* stations, const char* planetary) {
        return QByteArray(date) + stations + planetary;
    };
    // These four strings hold the fields between the date and the planetary values: both station
    // groups and the planetary group's daily number. Their -1 entries are station outages and must
    // not show up in gaps.
    const char* fredCollege1 = "    -1  2 1-1-1-1-1-1-1     9  1 2 3 3 2 1 1 1     8";
    const char* fredCollege2 = "    -1 -1-1-1-1-1-1-1-1    12  2 3 3 4 3 2 1 1    11";
    const char* fredCollege3 = "     4 -1 1 1 1 2 1 0 1     0  0 0 0 0 0 0 0 0     4";
    const char* fredCollege4 = "    -1  2 2 1 2 2-1-1-1    -1  1 2 3 4 4-1-1-1     9";
    // The day without its station values, 3 May, is in both lists: a station outage must not
    // remove a day.
    const QStringList fourDays = {"02.05.2024", "03.05.2024", "04.05.2024", "05.05.2024"};
    const QStringList threeDays = {"02.05.2024", "03.05.2024", "04.05.2024"};
    return {
        {"two decimals: station outages of a value, a day and across days; today to noon",
         {decimal("2024 05 02", fredCollege1, "   1.67  2.00  2.33  2.00  1.33  1.00  1.33  2.00"),
          decimal("2024 05 03", fredCollege2, "   2.33  3.00  3.00  3.67  2.67  1.33  1.33  1.67"),
          decimal("2024 05 04", fredCollege3, "   1.33  1.00  1.33  1.00  0.67  1.00  0.67  1.00"),
          decimal("2024 05 05", fredCollege4, "   2.33  2.67  2.33  2.67  2.33 -1.00 -1.00 -1.00")},
         fourDays,
         {29, 30, 31}},
        {"whole numbers: station outages of a value, a day and across days; today to noon",
         {decimal("2024 05 02", fredCollege1, "  2 2 2 2 1 1 1 2"),
          decimal("2024 05 03", fredCollege2, "  2 3 3 4 3 1 1 2"),
          decimal("2024 05 04", fredCollege3, "  1 1 1 1 1 1 1 1"),
          decimal("2024 05 05", fredCollege4, "  2 3 2 3 2-1-1-1")},
         fourDays,
         {29, 30, 31}},
        {"two decimals: planetary values missing mid-report, across midnight",
         {decimal("2024 05 02", fredCollege1, "   1.67  2.00  2.33  2.00  1.33  1.00  1.33  2.00"),
          decimal("2024 05 03", fredCollege2, "   2.33  3.00 -1.00  3.67  2.67  1.33 -1.00 -1.00"),
          decimal("2024 05 04", fredCollege3, "  -1.00 -1.00  1.33  1.00  0.67  1.00  0.67  1.00")},
         threeDays,
         {10, 14, 15, 16, 17}},
        {"whole numbers: planetary values missing mid-report, across midnight",
         {decimal("2024 05 02", fredCollege1, "  2 2 2 2 1 1 1 2"),
          decimal("2024 05 03", fredCollege2, "  2 3-1 4 3 1-1-1"),
          decimal("2024 05 04", fredCollege3, " -1-1 1 1 1 1 1 1")},
         threeDays,
         {10, 14, 15, 16, 17}},
        {"two decimals: the report ends with two incomplete days",
         {decimal("2024 05 03", fredCollege3, "   1.33  1.00  1.33  1.00  0.67  1.00  0.67  1.00"),
          decimal("2024 05 04", fredCollege4, "   2.33  2.67  2.33  2.67  2.33  2.00  1.67 -1.00"),
          decimal("2024 05 05", fredCollege4, "   1.33 -1.00 -1.00 -1.00 -1.00 -1.00 -1.00 -1.00")},
         {"03.05.2024", "04.05.2024", "05.05.2024"},
         {15, 17, 18, 19, 20, 21, 22, 23}},
        {"whole numbers: the report ends with two incomplete days",
         {decimal("2024 05 03", fredCollege3, "  1 1 1 1 1 1 1 1"),
          decimal("2024 05 04", fredCollege4, "  2 3 2 3 2 2 2-1"),
          decimal("2024 05 05", fredCollege4, "  1-1-1-1-1-1-1-1")},
         {"03.05.2024", "04.05.2024", "05.05.2024"},
         {15, 17, 18, 19, 20, 21, 22, 23}},
    };
}

TEST(ReportScan, OutagesKeepTheirDaysAndMissingPlanetaryValuesAreGaps)
{
    for (const OutageCase& c : outageCases()) {
        SCOPED_TRACE(c.name);
        // The marker line goes first, since without it none of the days would be read.
        const ReportContent content = scan(kptest::reportOf(QList<QByteArray>{kMarkerLine} + c.lines));
        QStringList days;
        for (const QString& line : content.dayLines)
            days << line.section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(days, c.days);
        // Needed before the loop, which looks up the expected day by i / 8 and would run past the
        // list if there were more points.
        ASSERT_EQ(content.points.size(), size_t(8 * c.days.size()));
        std::vector<int> gaps;
        for (size_t i = 0; i < content.points.size(); ++i) {
            const kp::KIndexPoint& point = content.points[i];
            // x goes on counting across gaps, so a missing value leaves a hole and the points
            // after it do not move up.
            EXPECT_EQ(point.x, double(i));
            // Day and hour both come from the index: 29 gives day 29 / 8 = 3 and hour (29 % 8) * 3
            // = 15, so the label reads "05.05.24 15:00".
            const QDate day = QDate::fromString(c.days[int(i / 8)], QStringLiteral("dd.MM.yyyy"));
            const int hour = int(i % 8) * 3;
            EXPECT_EQ(point.label, day.toString(QStringLiteral("dd.MM.yy ")) +
                                       QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
            EXPECT_EQ(point.moment, QDateTime(day, QTime(hour, 0), Qt::UTC));
            // A gap is only noted here and compared as a list afterwards, so one message shows
            // every index that differs. Any other value has to lie on the K scale.
            if (std::isnan(point.y))
                gaps.push_back(int(i));
            else
                EXPECT_TRUE(point.y >= 0 && point.y <= 9) << point.y;
        }
        EXPECT_EQ(gaps, c.gaps);
    }
}

// Line feeds, CRLF pairs and a mixture without a final line end must give the same days and
// values. The values are 1 to 8 in rising and then falling order, so swapped or shifted lines
// would be noticed.
TEST(ReportScan, LineEndingsReadAlike)
{
    const QByteArray a = dataLine("2024 03 01", "1 2 3 4 5 6 7 8");
    const QByteArray b = dataLine("2024 03 02", "8 7 6 5 4 3 2 1");
    const QByteArray variants[] = {
        kMarkerLine + "\n" + a + "\n" + b + "\n", kMarkerLine + "\r\n" + a + "\r\n" + b + "\r\n",
        kMarkerLine + "\r\n" + a + "\n" + b, // mixed, last line without a line end
    };
    const ReportContent reference = scan(variants[0]);
    // Without this, a scanner that read nothing at all would pass, as the variants would then
    // agree on being empty.
    ASSERT_EQ(reference.dayLines.size(), 2);
    for (const QByteArray& text : variants) {
        const ReportContent c = scan(text);
        EXPECT_EQ(c.dayLines, reference.dayLines);
        EXPECT_EQ(ys(c), ys(reference));
    }
}

TEST(ReportScan, EmptyFileAndFinalLineFeedAddNothing)
{
    // A text without a marker is no error; it simply gives no points.
    EXPECT_TRUE(scan("").points.empty());
    // The line feed that ends the last data line does not start an empty (refused) line.
    EXPECT_EQ(scan(kMarkerLine + "\n" + dataLine("2024 03 01", "1 1 1 1 1 1 1 1") + "\n").dayLines.size(), 1);
}

// The refused line stands between two good days. The day before it must be kept and the day after
// it must not appear, which shows that the scan stops there and does not skip the line.
TEST(ReportScan, RefusedDatesEndTheScanKeepingEarlierDays)
{
    struct Case
    {
        QByteArray line;
        const char* message;
    };
    // The message puts the first three fields in the order day, month, year, just as they were
    // written. A leading blank leaves the first field empty and moves the rest along: year "",
    // month "2024", day "03", hence '03.2024.'. The year must be digits alone, so "+2024" is
    // refused although it could be read as a number.
    const Case cases[] = {
        {dataLine("2023 02 30", "1 1 1 1 1 1 1 1"), "'30.02.2023' is not a valid date"},
        {dataLine("2023 13 01", "1 1 1 1 1 1 1 1"), "'01.13.2023' is not a valid date"},
        {dataLine("year 03 01", "1 1 1 1 1 1 1 1"), "'01.03.year' is not a valid date"},
        {" " + dataLine("2024 03 07", "1 1 1 1 1 1 1 1"), "'03.2024.' is not a valid date"}, // leading blank
        {"x #  Date", "'Date.#.x' is not a valid date"}, // a marker not at the line's start is data
        {dataLine("+2024 03 07", "1 1 1 1 1 1 1 1"), "'07.03.+2024' is not a valid date"},
    };
    for (const Case& c : cases) {
        ReportContent out;
        const QByteArray text = kMarkerLine + "\n" + dataLine("2024 02 28", "4 4 4 4 4 4 4 4") + "\n" +
                                c.line + "\n" + dataLine("2024 03 09", "1 1 1 1 1 1 1 1");
        // Has to come before the check of the day lines, as this call is what fills out.
        EXPECT_EQ(scanFailure(text, out), QLatin1String(c.message));
        EXPECT_EQ(out.dayLines, QStringList{QStringLiteral("28.02.2024 - 4 4 4 4 4 4 4 4 ")}) << c.message;
    }
}

TEST(ReportScan, DatesAreBuiltFromTheThreeNumbersInAnyLocale)
{
    // Day 17 cannot be a month, so reading day and month in a locale's own order would fail or
    // give another label.
    for (const FormatSettings& fs : {kptest::englishFormat(), kptest::germanFormat()}) {
        const ReportContent c = scan(kMarkerLine + "\n" + dataLine("2024 03 17", "1 1 1 1 1 1 1 1"), fs);
        ASSERT_EQ(c.dayLines.size(), 1);
        EXPECT_EQ(c.points[0].label, QStringLiteral("17.03.24 00:00"));
    }

    struct YearCase
    {
        const char* year;
        // 0 can stand for a refusal because QDate has no year 0.
        int expected; // 0: refused
    };
    // One or two digits are placed in the hundred years from 1974 to 2073, that is 2024 - 50 to
    // 2024 + 49, so "0" is 2000. Three or four digits are taken as they stand: "024" is the year
    // 24. Year 0 and a five-digit year are refused.
    const YearCase years[] = {{"23", 2023},   {"74", 1974}, {"73", 2073}, {"0", 2000},
                              {"2024", 2024}, {"024", 24},  {"0000", 0},  {"10000", 0}};
    for (const YearCase& y : years) {
        const auto date = kp::reportDate(QString::fromLatin1(y.year), u"03", u"07", kThisYear);
        EXPECT_EQ(date ? date->year() : 0, y.expected) << y.year;
    }
    // 29 February needs a leap year, so 2023 is refused and 2024 is not. The second call also
    // shows that a month may be written without its leading zero.
    EXPECT_FALSE(kp::reportDate(u"2023", u"02", u"29", kThisYear));
    EXPECT_TRUE(kp::reportDate(u"2024", u"2", u"29", kThisYear));
}

TEST(ReportScan, ValueFieldsOnTheKScaleElseGaps)
{
    struct Case
    {
        const char* field;
        double value;
    };
    // A field counts if it is an optional sign and digits with at most one point, at least one
    // digit, and a value from 0 to 9. "7." and ".5" pass; "1e3", "nan" and "inf" are gaps even
    // though common number parsers accept them. "2147483648" is one more than a 32-bit int can
    // hold and must end as a gap like any number off the scale.
    const Case cases[] = {{"3", 3},        {"+4", 4},       {"0", 0},          {"9", 9},      {"2.33", 2.33},
                          {"0.67", 0.67},  {"7.", 7},       {".5", 0.5},       {"9.00", 9},   {"-0", 0},
                          {"-1", kGap},    {"-1.00", kGap}, {"-2", kGap},      {"9.01", kGap}, {"10", kGap},
                          {"", kGap},      {"abc", kGap},   {"1,5", kGap},     {"1e3", kGap}, {"2.3.3", kGap},
                          {"2147483648", kGap}, {".", kGap}, {"-", kGap},      {"nan", kGap}, {"inf", kGap}};
    for (const Case& c : cases) {
        const double value = kp::kIndexValue(QString::fromLatin1(c.field));
        EXPECT_TRUE(sameValues({value}, {c.value})) << c.field;
        // -0.0 equals 0.0, so the comparison above cannot tell them apart; only the sign bit shows
        // that "-0" became a plain zero.
        EXPECT_FALSE(std::signbit(value)) << c.field; // no "-0" and no negative NaN
    }
}

// A known value keeps its field as the report wrote it (the CSV export writes it so); a gap has none.
TEST(ReportScan, KnownValuesKeepTheirFieldsText)
{
    // The text is kept apart from the number: "-0" and "07" stay as written although their values
    // are 0 and 7, and "9" differs from "9.00". For a gap the text is empty, even where the day
    // line shows "x" or "-1".
    const struct
    {
        QByteArray line;
        QStringList texts;
    } cases[] = {
        {dataLine("2024 03 07", "2.33 x 1,5 0.67 9 9.00 -1.00 +4"),
         {"2.33", "", "", "0.67", "9", "9.00", "", "+4"}},
        {"2021 06 21    33  1 6 1 3 6 4 2 4    26  5 3 2 3 1 3 4 0    24  7 1 7-1 0 6 4 0",
         {"7", "1", "7", "", "0", "6", "4", "0"}},
        {dataLine("2024 03 07", "0.00 -0 07"), {"0.00", "-0", "07", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        const ReportContent content = scan(kMarkerLine + "\n" + c.line + "\n");
        QStringList texts;
        for (const kp::KIndexPoint& point : content.points)
            texts << point.text;
        EXPECT_EQ(texts, c.texts) << c.line.constData();
    }
}

TEST(ReportScan, TrailingBlanksChangeNothing)
{
    // A line that stops after three values is the sensitive one: the blanks stand where further
    // fields would be and must not be taken for any.
    const QByteArray line = dataLine("2024 03 07", "5 6 7");
    EXPECT_EQ(scan(kMarkerLine + "\n" + line + "   ").dayLines, scan(kMarkerLine + "\n" + line).dayLines);
}

// Of the locale's settings only the time separator may reach the result. The dots in the date stay
// as they are, and the values are read without regard to the other two separators.
TEST(ReportScan, LabelsUseTheLocalesTimeSeparatorAndIgnoreItsDecimalComma)
{
    FormatSettings fs = kptest::englishFormat();
    fs.timeSeparator = QLatin1Char('.');
    fs.decimalSeparator = QLatin1Char(',');
    // With these settings a reader that followed the locale would take the point in "2.33" for a
    // thousands separator.
    fs.thousandSeparator = QLatin1Char('.');
    const ReportContent c = scan(kMarkerLine + "\n" + dataLine("2024 03 07", "2.33 3 3 2 1 1 2 3"), fs);
    ASSERT_EQ(c.points.size(), 8u);
    EXPECT_EQ(c.points[1].label, QStringLiteral("07.03.24 03.00"));
    EXPECT_DOUBLE_EQ(c.points[0].y, 2.33); // the report's "." is read whatever the locale's separator
}

struct FixtureCase
{
    const char* file;
    int days;
    const char* firstDay;
    const char* lastDay;
    std::vector<double> firstValues;
    std::vector<double> lastValues;
    std::vector<int> gaps; // indices of the points without a planetary value
};

// Reads two whole sample reports, one per layout, and checks their ends and every gap. A value
// lost in the middle would show in the counts, or in the last day through the shift it causes.
TEST(ReportScan, SampleReportsYieldEveryDay)
{
    // 8 * 20 + 3 is 163, the 09:00 value of the 21st day: 15 November plus 20 days is 5 December,
    // and 1 June plus 20 days is 21 June. The entries with 29 belong to the thirtieth and last
    // day.
    const FixtureCase cases[] = {
        {"DGD.txt",
         30,
         "15.11.2026 - 0.67 6.67 5.00 4.33 3.67 5.67 5.00 4.00 ",
         "14.12.2026 - 3.67 6.67 0.67 4.00 -1.00 -1.00 -1.00 -1.00 ",
         {0.67, 6.67, 5, 4.33, 3.67, 5.67, 5, 4},
         {3.67, 6.67, 0.67, 4, kGap, kGap, kGap, kGap},
         {8 * 20 + 3, 8 * 29 + 4, 8 * 29 + 5, 8 * 29 + 6, 8 * 29 + 7}}, // 5 December, 4th value; today
        {"DGD-integer-kp.txt",
         30,
         "01.06.2021 - 7 5 2 5 3 0 3 1 ",
         "30.06.2021 - 1 5 4 3 5 4 -1 -1 ",
         {7, 5, 2, 5, 3, 0, 3, 1},
         {1, 5, 4, 3, 5, 4, kGap, kGap},
         {8 * 20 + 3, 8 * 29 + 6, 8 * 29 + 7}}, // 21 June, 4th value; today
    };
    for (const FixtureCase& f : cases) {
        SCOPED_TRACE(f.file);
        ReportContent c;
        kptest::readReport(kptest::fixturePath(QString::fromLatin1(f.file)), kptest::englishFormat(), c);
        ASSERT_EQ(c.dayLines.size(), f.days);
        // Guards the slices of eight values below, which need at least one whole day.
        ASSERT_EQ(c.points.size(), size_t(8 * f.days));
        EXPECT_EQ(c.dayLines.front(), QLatin1String(f.firstDay));
        EXPECT_EQ(c.dayLines.back(), QLatin1String(f.lastDay));
        const std::vector<double> all = ys(c);
        EXPECT_TRUE(sameValues(std::vector<double>(all.begin(), all.begin() + 8), f.firstValues));
        EXPECT_TRUE(sameValues(std::vector<double>(all.end() - 8, all.end()), f.lastValues));
        std::vector<int> gaps;
        for (size_t i = 0; i < all.size(); ++i) {
            if (std::isnan(all[i]))
                gaps.push_back(int(i));
        }
        EXPECT_EQ(gaps, f.gaps);
        // Counting starts at 0, so thirty days end at x = 239.
        EXPECT_EQ(c.points.back().x, 8 * f.days - 1);
    }
}

TEST(ReportFile, OpenFailuresCarryTheSystemsTextsAndAddNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        QString path;
        const char* message;
    };
    // Three separate causes: the folder exists but the file does not, the folder itself does not
    // exist, and the path names a folder.
    const Case cases[] = {
        {dir.filePath("DGD.txt"), "File not found"},
        {dir.filePath("no-such-dir/DGD.txt"), "Invalid filename"},
        {dir.path(), "File access denied"}, // a directory cannot be read as a report
    };
    for (const Case& c : cases) {
        ReportContent out;
        try {
            kptest::readReport(c.path, kptest::englishFormat(), out);
            // Reached only when the read did not throw. Failures of another type are not caught
            // here and fail the test by themselves.
            ADD_FAILURE() << "no failure for " << c.message;
        } catch (const kp::InOutError& e) {
            EXPECT_EQ(e.message(), QLatin1String(c.message));
        }
        // A failed open must leave the content as empty as it was, with no half-filled result.
        EXPECT_TRUE(out.points.empty());
        EXPECT_TRUE(out.dayLines.isEmpty());
    }
}

// What a read of `path` fails with, read in a child process that, when the test runs as root,
// first drops to the unprivileged user nobody: root reads any file whatever its mode. "<read>"
// when the read worked, "<unreachable>" when the child cannot even see the file.
QString readFailureAsUnprivileged(const QString& path)
{
    // The number that Linux systems commonly give to nobody. It is used for the group as well.
    constexpr uid_t kNobody = 65534;
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("<no pipe>");
    const QByteArray encoded = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The order matters: setgroups() and setgid() need root's rights, and setuid() gives those
        // up, so it comes last. If any step fails the child leaves with 2, because a read done as
        // root would prove nothing about the file's mode.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(2);
        QByteArray answer = "<read>";
        struct stat info
        {
        };
        // stat() needs access to the folders on the way but no right to read the file itself. If
        // it fails, a later read error would speak of the folders and not of the file's mode.
        if (::stat(encoded.constData(), &info) != 0) {
            answer = "<unreachable>";
        } else {
            try {
                kp::readReportFile(path);
            } catch (const kp::InOutError& e) {
                answer = e.message().toUtf8();
            }
        }
        // The child leaves through _exit(), which runs no exit handlers and does not flush the
        // output buffers it copied from the test process; a normal exit could print their contents
        // twice.
        const ssize_t written = ::write(fds[1], answer.constData(), size_t(answer.size()));
        ::_exit(written == answer.size() ? 0 : 1);
    }
    ::close(fds[1]);
    QByteArray answer;
    char buffer[256];
    // read() returns 0 only when no write end is open any more. The parent therefore has to close
    // its own copy before this loop, or it would wait for ever after the child has gone.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Covers a failed fork() too: with no child and the write end closed, the loop above ends at
    // once and the answer stays empty. The exit status tells a real answer from a child that could
    // not drop its rights or write.
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<child failed>");
    return QString::fromUtf8(answer);
}

TEST(ReportFile, UnreadableFileIsAccessDenied)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Only the file's own mode may stand in the way: its folder is open to everyone.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString path = dir.filePath("DGD.txt");
    ASSERT_TRUE(kptest::writeAll(path, "x"));
    // Comes after the writing, since mode 0 shuts out the file's owner as well; only root would
    // still get through.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    const QString failure = readFailureAsUnprivileged(path);
    // The folders above the temporary one may be closed to nobody, and this test cannot change
    // that. The case then says nothing about unreadable files, so it is skipped and not failed.
    if (failure == QLatin1String("<unreachable>"))
        GTEST_SKIP() << "the temporary folder " << dir.path().toStdString() << " is closed to other users";
    EXPECT_EQ(failure, QStringLiteral("File access denied"));
}

} // namespace
