/*
 * Checks how a report's text becomes chart points and day list lines. Tests on built texts join
 * the marker line and lines from dataLine, run them through scan, or through scanFailure where a
 * refused date is expected, and compare the resulting ReportContent. The scan adds to the content
 * it is given, so the days read before a failure can still be checked. The sample reports and the
 * file failures start from a path instead and go through readReport or readReportFile. The helpers
 * fix the separators and the current year, so the expected texts can be plain literals.
 */
#include "platform/failure.h"
#include "tests/common/testsupport.h"
#include "viewer/report.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using kp::FormatSettings;
using kp::ReportContent;

namespace {

// Passed to the scan in place of the real year, so the century chosen for a two-digit year does
// not depend on the day the tests run.
constexpr int kThisYear = 2024;

// A data line in the report's layout: year month day, 19 unread words, then eight values.
QByteArray dataLine(const char* date, const char* values)
{
    // Three date words and 19 unread words come first, so the values start at the 23rd word.
    // Dropping or adding a word here would shift which words the scan reads as values.
    return QByteArray(date) + "    27  2 1 3 5 0 0 6 4     5  1 5 0 3 0 1 6 6    16   " + values;
}

// Reading starts on the line after this one. The state table below shows that "#  Date" with its
// two blanks is enough, even in the middle of a line.
const QByteArray kMarkerLine = "#  Date        A     K-indices        A     K-indices        A     K-indices";

// Fixed separators instead of the machine's locale, because the time separator ends up in the
// point labels.
FormatSettings dotsAndColons()
{
    FormatSettings fs;
    fs.decimalSeparator = QLatin1Char('.');
    fs.thousandSeparator = QLatin1Char(',');
    fs.timeSeparator = QLatin1Char(':');
    return fs;
}

// For texts that must be readable: a ConvertError is not caught here and fails the calling test.
ReportContent scan(const QByteArray& text, const FormatSettings& fs = dotsAndColons())
{
    ReportContent out;
    kp::scanReport(text, fs, out, kThisYear);
    return out;
}

// The failure text of a scan that must fail, with what it read before failing.
QString scanFailure(const QByteArray& text, ReportContent& out)
{
    // The content belongs to the caller, so the points and day lines added before the throw
    // outlive it. Exceptions of other types pass through and fail the test.
    try {
        kp::scanReport(text, dotsAndColons(), out, kThisYear);
    } catch (const kp::ConvertError& e) {
        return e.message();
    }
    // Matches none of the expected messages, so a scan that wrongly succeeds fails the caller's
    // comparison.
    return QStringLiteral("<no failure>");
}

std::vector<double> ys(const ReportContent& c)
{
    std::vector<double> v;
    for (const auto& p : c.points)
        v.push_back(p.y);
    return v;
}

// Ties one day to its whole output: eight points three hours apart, from 00:00 to 21:00, and one
// day line. The labels carry a two-digit year and the day line a four-digit one, and the day line
// keeps a blank after its last value.
TEST(ReportScan, WorkedDataLineGivesEightPointsAndTheDayLine)
{
    const ReportContent c = scan(kMarkerLine + "\n" + dataLine("2024 03 07", "2 3 3 2 1 1 2 3") + "\n");
    ASSERT_EQ(c.points.size(), 8u);
    EXPECT_EQ(ys(c), (std::vector<double>{2, 3, 3, 2, 1, 1, 2, 3}));
    const char* labels[] = {"07.03.24 00:00", "07.03.24 03:00", "07.03.24 06:00", "07.03.24 09:00",
                            "07.03.24 12:00", "07.03.24 15:00", "07.03.24 18:00", "07.03.24 21:00"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(c.points[i].x, i);
        EXPECT_EQ(c.points[i].label, QLatin1String(labels[i]));
        EXPECT_EQ(c.points[i].color, clLime);
    }
    EXPECT_EQ(c.dayLines, QStringList{QStringLiteral("07.03.2024 - 2 3 3 2 1 1 2 3 ")});
}

// The x values run on from firstX: two days give 16 points, so a start at 240 ends at 240 + 16 - 1
// = 255. The last data line has no line end and still counts.
TEST(ReportScan, PointsContinueTheCountTheyAreGiven)
{
    ReportContent c;
    c.firstX = 240;
    kp::scanReport(kMarkerLine + "\n" + dataLine("2024 03 07", "1 1 1 1 1 1 1 1") + "\n" +
                       dataLine("2024 03 08", "2 2 2 2 2 2 2 2"),
                   dotsAndColons(), c, kThisYear);
    ASSERT_EQ(c.points.size(), 16u);
    EXPECT_EQ(c.points.front().x, 240);
    EXPECT_EQ(c.points.back().x, 255);
}

// Each case is a report; the expected days are the day-list lines' dates, in order.
struct StateCase
{
    // Printed when a check fails, as the cases share one loop.
    const char* name;
    QByteArray report;
    QStringList days;
};

// A line takes part depending on whether a marker came before it and whether its raw text holds
// "-1" anywhere. The text test matters because the real layout runs missing values together, as in
// "5-1-1-1", where no single word equals -1. It also means that "-10" skips a line.
TEST(ReportScan, MarkerAndMissingValueLinesFollowTheStateTable)
{
    const QByteArray d1 = dataLine("2024 03 01", "1 1 1 1 1 1 1 1");
    const QByteArray d2 = dataLine("2024 03 02", "2 2 2 2 2 2 2 2");
    const QByteArray d3 = dataLine("2024 03 03", "3 3 3 3 3 3 3 3");
    const QByteArray missing = dataLine("2024 03 04", "1 1 1 1 1 1 1 -1");
    const StateCase cases[] = {
        {"no marker line", d1 + "\n" + d2, {}},
        {"marker is the last line", d1 + "\n" + kMarkerLine, {}},
        {"marker line itself is not read", kMarkerLine + "\n" + d1, {"01.03.2024"}},
        {"lines before the marker are ignored", d1 + "\n" + kMarkerLine + "\n" + d2, {"02.03.2024"}},
        {"a line with missing values is skipped, the days after it stay",
         kMarkerLine + "\n" + d1 + "\n" + missing + "\n" + d2 + "\n" + d3,
         {"01.03.2024", "02.03.2024", "03.03.2024"}},
        {"-1 inside a longer word, among the unread words, also skips",
         kMarkerLine + "\n" +
             QByteArray("2024 03 05   -10 x x x x x x x x x x x x x x x x x x 1 1 1 1 1 1 1 1") + "\n" + d2,
         {"02.03.2024"}},
        {"missing-value line before any marker switches nothing on", missing + "\n" + d1, {}},
        {"a line with both -1 and the marker is skipped and starts reading",
         QByteArray("x -1 #  Date") + "\n" + d1,
         {"01.03.2024"}},
        {"the real layout's incomplete last day is left out",
         kMarkerLine + "\n" + d1 + "\n" +
             "2024 03 02    -1  1 0 6 2 5-1-1-1    -1  1 3 7 3 4-1-1-1    33   6.00  1.33  1.33  6.33  0.67 "
             "-1.00 -1.00 -1.00",
         {"01.03.2024"}},
    };
    for (const StateCase& c : cases) {
        const ReportContent content = scan(c.report);
        QStringList days;
        // The date is the text before the first blank: "01.03.2024 - 1 1 ..." gives "01.03.2024".
        for (const QString& line : content.dayLines)
            days << line.section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(days, c.days) << c.name;
        EXPECT_EQ(content.points.size(), size_t(8 * c.days.size())) << c.name;
    }
}

// Line feeds, carriage return pairs and a mix of both must give the same content. The day list
// copies words unchanged, so a carriage return left on the last value would show up there.
TEST(ReportScan, LineEndingsReadAlike)
{
    const QByteArray a = dataLine("2024 03 01", "1 2 3 4 5 6 7 8");
    const QByteArray b = dataLine("2024 03 02", "8 7 6 5 4 3 2 1");
    const QByteArray variants[] = {
        kMarkerLine + "\n" + a + "\n" + b + "\n", kMarkerLine + "\r\n" + a + "\r\n" + b + "\r\n",
        kMarkerLine + "\r\n" + a + "\n" + b, // mixed, last line without a line end
    };
    const ReportContent reference = scan(variants[0]);
    // Without this, the comparisons below would also hold if each variant gave nothing.
    ASSERT_EQ(reference.dayLines.size(), 2);
    for (const QByteArray& text : variants) {
        const ReportContent c = scan(text);
        EXPECT_EQ(c.dayLines, reference.dayLines);
        EXPECT_EQ(ys(c), ys(reference));
    }
}

// The first of the two line feeds ends the data line and the second ends an empty line. While
// reading, that empty line is taken as data with three empty date words, which gives the text
// '..'.
TEST(ReportScan, EmptyLineWhileReadingIsARefusedDate)
{
    ReportContent out;
    EXPECT_EQ(scanFailure(kMarkerLine + "\n" + dataLine("2024 03 01", "1 1 1 1 1 1 1 1") + "\n\n", out),
              QStringLiteral("'..' is not a valid date"));
    EXPECT_EQ(out.dayLines.size(), 1); // the day before the failure stays read
    EXPECT_EQ(out.points.size(), 8u);
}

TEST(ReportScan, EmptyFileAndFinalLineFeedAddNothing)
{
    EXPECT_TRUE(scan("").points.empty());
    // The line feed that ends the last data line does not start an empty (refused) line.
    EXPECT_EQ(scan(kMarkerLine + "\n" + dataLine("2024 03 01", "1 1 1 1 1 1 1 1") + "\n").dayLines.size(), 1);
}

// The refused line stands between two good days. The day before it stays, and the day after it is
// never reached because the failure ends the scan. The messages put the words as day.month.year: a
// leading blank makes the year empty and moves the others along, so " 2024 03 07" is reported as
// '03.2024.'.
TEST(ReportScan, RefusedDatesEndTheScanKeepingEarlierDays)
{
    struct Case
    {
        QByteArray line;
        const char* message;
    };
    const Case cases[] = {
        {dataLine("2023 02 30", "1 1 1 1 1 1 1 1"), "'30.02.2023' is not a valid date"},
        {dataLine("2023 13 01", "1 1 1 1 1 1 1 1"), "'01.13.2023' is not a valid date"},
        {dataLine("year 03 01", "1 1 1 1 1 1 1 1"), "'01.03.year' is not a valid date"},
        {" " + dataLine("2024 03 07", "1 1 1 1 1 1 1 1"), "'03.2024.' is not a valid date"}, // leading blank
        {kMarkerLine, "'A.Date.#' is not a valid date"}, // a marker met while reading is data
        {dataLine("+2024 03 07", "1 1 1 1 1 1 1 1"), "'07.03.+2024' is not a valid date"},
    };
    for (const Case& c : cases) {
        ReportContent out;
        const QByteArray text = kMarkerLine + "\n" + dataLine("2024 02 28", "4 4 4 4 4 4 4 4") + "\n" +
                                c.line + "\n" + dataLine("2024 03 09", "1 1 1 1 1 1 1 1");
        EXPECT_EQ(scanFailure(text, out), QLatin1String(c.message));
        EXPECT_EQ(out.dayLines, QStringList{QStringLiteral("28.02.2024 - 4 4 4 4 4 4 4 4 ")}) << c.message;
    }
}

// The United States locale writes the month first, yet 17 must stay the day and the label must
// keep its day.month.year order.
TEST(ReportScan, DatesAreBuiltFromTheThreeNumbersInAnyLocale)
{
    const FormatSettings us = FormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const ReportContent c = scan(kMarkerLine + "\n" + dataLine("2024 03 17", "1 1 1 1 1 1 1 1"), us);
    ASSERT_EQ(c.dayLines.size(), 1);
    EXPECT_EQ(c.points[0].label, QStringLiteral("17.03.24 00:00"));

    struct YearCase
    {
        const char* year;
        int expected; // 0: refused
    };
    // One or two digits are placed in the hundred years from 50 before kThisYear: with 2024 that
    // is 1974 to 2073, so "74" gives 1974 and "73" gives 2073. Longer words are taken as they
    // stand, so "024" is the year 24, while 0 and 10000 are refused.
    const YearCase years[] = {{"23", 2023},   {"74", 1974}, {"73", 2073}, {"0", 2000},
                              {"2024", 2024}, {"024", 24},  {"0000", 0},  {"10000", 0}};
    for (const YearCase& y : years) {
        const auto date = kp::reportDate(QString::fromLatin1(y.year), u"03", u"07", kThisYear);
        EXPECT_EQ(date ? date->year() : 0, y.expected) << y.year;
    }
    // 2023 has no 29 February and 2024 has one. The month may also be a single digit.
    EXPECT_FALSE(kp::reportDate(u"2023", u"02", u"29", kThisYear));
    EXPECT_TRUE(kp::reportDate(u"2024", u"2", u"29", kThisYear));
}

// A word counts only if the whole of it is a plain decimal, with a sign allowed and digits on at
// least one side of the point. Anything else reads as 0 without a failure, including exponents, a
// decimal comma and 2147483648, one above the largest 32-bit signed integer.
TEST(ReportScan, ValueWordsWholeDecimalOrZero)
{
    struct Case
    {
        const char* word;
        double value;
    };
    const Case cases[] = {{"3", 3},          {"-2", -2},
                          {"+4", 4},         {"2.33", 2.33},
                          {"0.67", 0.67},    {"-1.00", -1},
                          {"7.", 7},         {".5", 0.5},
                          {"", 0},           {"abc", 0},
                          {"1,5", 0},        {"1e3", 0},
                          {"2.3.3", 0},      {"2147483647", 2147483647},
                          {"2147483648", 0}, {".", 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(kp::kIndexValue(QString::fromLatin1(c.word)), c.value) << c.word;

    // The day list copies the words unchanged, whatever they read as.
    const ReportContent content =
        scan(kMarkerLine + "\n" + dataLine("2024 03 07", "2.33 x 1,5 0.67 3 3 3 3"));
    EXPECT_EQ(ys(content), (std::vector<double>{2.33, 0, 0, 0.67, 3, 3, 3, 3}));
    EXPECT_EQ(content.dayLines.front(), QStringLiteral("07.03.2024 - 2.33 x 1,5 0.67 3 3 3 3 "));
}

// Missing words read as empty, so each gives the value 0 and adds just its following blank to the
// day line. With three values given, "7" is followed by its own blank and five more.
TEST(ReportScan, ShortLineGivesZerosAndABlankPerMissingValue)
{
    const ReportContent c = scan(kMarkerLine + "\n" + dataLine("2024 03 07", "5 6 7"));
    EXPECT_EQ(ys(c), (std::vector<double>{5, 6, 7, 0, 0, 0, 0, 0}));
    EXPECT_EQ(c.dayLines.front(), QStringLiteral("07.03.2024 - 5 6 7      "));
    // Trailing blanks change nothing.
    const ReportContent trailing = scan(kMarkerLine + "\n" + dataLine("2024 03 07", "5 6 7   "));
    EXPECT_EQ(trailing.dayLines, c.dayLines);
}

// The time separator changes "03:00" to "03.00" but leaves the date's dots alone. The point is the
// thousand separator here, so a value read by the locale's rules would not come out as 2.33.
TEST(ReportScan, LabelsUseTheLocalesTimeSeparatorAndIgnoreItsDecimalComma)
{
    FormatSettings fs = dotsAndColons();
    fs.timeSeparator = QLatin1Char('.');
    fs.decimalSeparator = QLatin1Char(',');
    fs.thousandSeparator = QLatin1Char('.');
    const ReportContent c = scan(kMarkerLine + "\n" + dataLine("2024 03 07", "2.33 3 3 2 1 1 2 3"), fs);
    ASSERT_EQ(c.points.size(), 8u);
    EXPECT_EQ(c.points[1].label, QStringLiteral("07.03.24 03.00"));
    EXPECT_DOUBLE_EQ(c.points[0].y, 2.33); // the report's "." is read whatever the locale's separator
}

// The expected values cover the first and the last complete day, eight each, which catches a shift
// at either end of the file.
struct FixtureCase
{
    const char* file;
    int days;
    const char* firstDay;
    const char* lastDay;
    std::vector<double> firstValues;
    std::vector<double> lastValues;
};

TEST(ReportScan, SampleReportsYieldTheirCompleteDays)
{
    const FixtureCase cases[] = {
        {"DGD.txt",
         29,
         "15.11.2026",
         "13.12.2026",
         {0, 0.67, 3, 6.67, 0, 5.67, 4, 4.67},
         {0, 3.67, 5.33, 0.33, 1.67, 3.33, 1.33, 0.67}},
        {"DGD-integer-kp.txt",
         29,
         "01.10.2018",
         "29.10.2018",
         {1, 0, 6, 7, 2, 0, 1, 0},
         {1, 1, 6, 7, 7, 4, 0, 1}},
    };
    for (const FixtureCase& f : cases) {
        ReportContent c;
        kp::readReport(kptest::fixturePath(QString::fromLatin1(f.file)), dotsAndColons(), c);
        // These two stop the test on a wrong size, because the slices below need at least eight
        // values.
        ASSERT_EQ(c.dayLines.size(), f.days) << f.file;
        ASSERT_EQ(c.points.size(), size_t(8 * f.days)) << f.file;
        EXPECT_TRUE(c.dayLines.front().startsWith(QLatin1String(f.firstDay) + " - ")) << f.file;
        EXPECT_TRUE(c.dayLines.back().startsWith(QLatin1String(f.lastDay) + " - ")) << f.file;
        const std::vector<double> all = ys(c);
        EXPECT_EQ(std::vector<double>(all.begin(), all.begin() + 8), f.firstValues) << f.file;
        EXPECT_EQ(std::vector<double>(all.end() - 8, all.end()), f.lastValues) << f.file;
        // The count starts at 0 here, so 29 days give 232 points and a last x of 231.
        EXPECT_EQ(c.points.back().x, 8 * f.days - 1);
    }
}

// Tells apart a missing file in an existing folder, a missing folder, and a path that exists but
// is a directory. Each case gets fresh content, which must still be empty after the failure.
TEST(ReportFile, OpenFailuresCarryTheSystemsTextsAndAddNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        QString path;
        const char* message;
    };
    const Case cases[] = {
        {dir.filePath("DGD.txt"), "File not found"},
        {dir.filePath("no-such-dir/DGD.txt"), "Invalid filename"},
        {dir.path(), "File access denied"}, // a directory cannot be read as a report
    };
    for (const Case& c : cases) {
        ReportContent out;
        try {
            kp::readReport(c.path, dotsAndColons(), out);
            // Reached only when readReport returns normally, which would otherwise let the case
            // pass without its message being checked.
            ADD_FAILURE() << "no failure for " << c.message;
        } catch (const kp::InOutError& e) {
            EXPECT_EQ(e.message(), QLatin1String(c.message));
        }
        EXPECT_TRUE(out.points.empty());
        EXPECT_TRUE(out.dayLines.isEmpty());
    }
}

TEST(ReportFile, UnreadableFileIsAccessDenied)
{
    // Mode 0 does not stop root from reading, so the expected failure could not occur.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their mode";
    QTemporaryDir dir;
    const QString path = dir.filePath("DGD.txt");
    ASSERT_TRUE(kptest::writeAll(path, "x"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    // EXPECT_THROW checks the type alone, so the inner handler compares the text and throws the
    // same exception on. Without that second throw the macro would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                kp::readReportFile(path);
            } catch (const kp::InOutError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("File access denied"));
                throw;
            }
        },
        kp::InOutError);
}

} // namespace
