// The three-day forecast's reader and check: the sample forecasts in both layouts, the year of
// each day across the turn of the year, and damaged files, where whatever cannot be placed for
// sure is a gap and never a value on a wrong day.
#include "report/forecast.h"
#include "tests/common/testsupport.h"
#include "tests/ftp/qtprinters.h"

#include <QStringList>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <set>

namespace {

// Two functions are driven here: readForecast, which turns the bytes into an issue time, three
// days and their points, and checkForecast, which returns an empty text for a usable forecast and
// otherwise the reason. Each group of cases is a table of inputs with the expected result, either
// fixture files or texts put together in memory by the helpers. Points lie day by day, so day d
// and interval i meet at index 8 d + i, and nearly every expectation rests on that. The builders
// share one base forecast and change a single thing in it, so a failing case points at that
// change.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// The zone is fixed to UTC so that the expected times don't shift with the time zone of the
// machine that runs the tests.
QDateTime utc(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// When the checks run: the morning after the base forecast's issue (2026 Dec 14 2205 UTC).
const QDateTime kNow = utc(2026, 12, 15, 6);

// ---- The sample files ----------------------------------------------------------------------

struct SampleCase
{
    const char* file;
    // Also passed to checkForecast as the present moment, so an old sample is judged as on the
    // evening it was issued.
    QDateTime issued;
    // The second and third day are counted on from this one, which carries the New Year sample
    // from 31 December 2026 into 1 January 2027.
    QDate firstDay;
    // The values by row (interval), one per day, as the file writes them.
    std::vector<std::array<const char*, 3>> rows;
};

// Each inner list is a line of the table, so the days run across and the intervals run down. The
// whole-number sample keeps its texts as "2" and not "2.00", because the reader must hand back the
// text exactly as the file has it.
const SampleCase kSamples[] = {
    {"forecast.txt",
     utc(2026, 12, 13, 22, 5),
     QDate(2026, 12, 14),
     {{"3.67", "2.67", "4.00"},
      {"3.00", "2.33", "4.67"},
      {"2.67", "2.00", "5.33"},
      {"2.33", "2.33", "5.67"},
      {"2.67", "3.00", "5.67"},
      {"3.00", "3.33", "5.00"},
      {"3.33", "3.67", "4.33"},
      {"3.00", "4.00", "4.00"}}},
    {"forecast-new-year.txt",
     utc(2026, 12, 30, 22, 5),
     QDate(2026, 12, 31),
     {{"2.00", "3.67", "4.00"},
      {"2.33", "4.33", "3.67"},
      {"2.00", "5.00", "3.33"},
      {"2.67", "5.33", "3.00"},
      {"3.00", "4.67", "2.67"},
      {"3.33", "4.00", "2.33"},
      {"3.67", "4.00", "2.67"},
      {"3.33", "4.33", "2.33"}}},
    {"forecast-whole.txt",
     utc(2021, 6, 29, 22, 5),
     QDate(2021, 6, 30),
     {{"2", "2", "3"},
      {"2", "3", "2"},
      {"1", "3", "2"},
      {"1", "4", "2"},
      {"2", "4", "1"},
      {"2", "3", "1"},
      {"2", "3", "2"},
      {"3", "3", "2"}}},
};

TEST(ForecastSamples, EveryValueOnItsDayAndInterval)
{
    for (const SampleCase& c : kSamples) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = kptest::readAll(kptest::fixturePath(QString::fromLatin1(c.file)));
        // A fixture that yields no bytes stops the test here, so the failure names the fixture and
        // not the reader. An ASSERT leaves the whole test, so the samples after it are not run.
        ASSERT_FALSE(bytes.isEmpty());
        const kp::ForecastContent content = kp::readForecast(bytes);
        // Guards the dereference on the next line, as the issue time is an optional.
        ASSERT_TRUE(content.issued.has_value());
        EXPECT_EQ(*content.issued, c.issued);
        // Both sizes are settled before the loops index into the lists, since reading past the end
        // would crash the run instead of failing the case.
        ASSERT_EQ(content.days.size(), 3u);
        ASSERT_EQ(content.points.size(), std::size_t(kp::kForecastPoints));
        EXPECT_TRUE(content.readsAsForecast());
        for (int d = 0; d < 3; ++d) {
            EXPECT_EQ(content.days[std::size_t(d)], c.firstDay.addDays(d));
            for (int i = 0; i < 8; ++i) {
                // The points go day by day while the sample's rows go interval by interval, so the
                // two indices swap. In the first sample, day 1 and interval 2 give point 10, which
                // starts on 15 December at 06:00 and must hold rows[2][1], "2.00".
                const kp::ForecastPoint& point = content.points[std::size_t(d * 8 + i)];
                const QString text = QString::fromLatin1(c.rows[std::size_t(i)][std::size_t(d)]);
                EXPECT_EQ(point.start, QDateTime(c.firstDay.addDays(d), QTime(3 * i, 0), Qt::UTC));
                EXPECT_EQ(point.text, text) << "day " << d << ", interval " << i;
                // The expected number comes from the text, so "2.67" must read as 2.67 and not be
                // turned into the exact 8/3.
                EXPECT_DOUBLE_EQ(point.value, text.toDouble()) << "day " << d << ", interval " << i;
            }
        }
        EXPECT_EQ(kp::checkForecast(bytes, c.issued), QString());
    }
}

// ---- The year of each day -------------------------------------------------------------------

struct YearCase
{
    const char* name;
    const char* issued; // after ":Issued: "
    const char* header;
    // Compared in the refused cases too, where the reader must leave its list of days empty.
    std::vector<QDate> days; // empty: the table names no days
};

// The header gives no year, so it has to follow from the issue day. Issued on 1 January 2027, "Dec
// 31" is one day away in 2026 but 364 days away in 2027, so 2026 wins. The nearest year alone
// isn't enough: "Jun 15" lies 182 days before 14 December 2026 and is still refused. One bad date
// empties the whole list, as with "Dec 32" beside two good days.
const YearCase kYears[] = {
    {"IssuedOn30DecemberForTheNewYear",
     "2026 Dec 30 2205 UTC",
     "Dec 31    Jan 01    Jan 02",
     {QDate(2026, 12, 31), QDate(2027, 1, 1), QDate(2027, 1, 2)}},
    {"IssuedOn31December",
     "2026 Dec 31 2205 UTC",
     "Jan 01    Jan 02    Jan 03",
     {QDate(2027, 1, 1), QDate(2027, 1, 2), QDate(2027, 1, 3)}},
    {"IssuedOn29December",
     "2026 Dec 29 2205 UTC",
     "Dec 30    Dec 31    Jan 01",
     {QDate(2026, 12, 30), QDate(2026, 12, 31), QDate(2027, 1, 1)}},
    {"IssuedJustAfterTheTurnForTheOldYear",
     "2027 Jan 01 0010 UTC",
     "Dec 31    Jan 01    Jan 02",
     {QDate(2026, 12, 31), QDate(2027, 1, 1), QDate(2027, 1, 2)}},
    {"MidYear",
     "2026 Jun 14 2205 UTC",
     "Jun 15    Jun 16    Jun 17",
     {QDate(2026, 6, 15), QDate(2026, 6, 16), QDate(2026, 6, 17)}},
    {"LeapDay",
     "2028 Feb 28 2205 UTC",
     "Feb 29    Mar 01    Mar 02",
     {QDate(2028, 2, 29), QDate(2028, 3, 1), QDate(2028, 3, 2)}},
    {"LeapDayInAYearWithout", "2027 Feb 28 2205 UTC", "Feb 29    Mar 01    Mar 02", {}},
    {"DaysNotInARow", "2026 Dec 14 2205 UTC", "Dec 15    Dec 17    Dec 18", {}},
    {"DaysFarFromTheIssueDay", "2026 Dec 14 2205 UTC", "Jun 15    Jun 16    Jun 17", {}},
    {"DayThatDoesNotExist", "2026 Dec 14 2205 UTC", "Dec 15    Dec 16    Dec 32", {}},
    {"TwoDaysOnly", "2026 Dec 14 2205 UTC", "Dec 15    Dec 16", {}},
    {"UnknownMonth", "2026 Dec 14 2205 UTC", "Dec 15    Dex 16    Dec 17", {}},
    {"DamagedIssueLine", "2026 Dex 14 2205 UTC", "Dec 15    Dec 16    Dec 17", {}},
    {"IssueLineWithoutZone", "2026 Dec 14 2205", "Dec 15    Dec 16    Dec 17", {}},
};

// A forecast with the given issue line and header and eight complete rows.
QByteArray forecastWith(const char* issued, const char* header)
{
    QByteArray text = ":Product: 3-Day Geomagnetic Forecast\n:Issued: " + QByteArray(issued) +
                      "\n\nNOAA Kp index forecast\n             " + QByteArray(header) + "\n";
    // Every row has the same values because these cases look only at dates. The remainder by 24
    // makes the last label "21-00" and not "21-24".
    for (int i = 0; i < 8; ++i)
        text += QStringLiteral("%1-%2UT       2.33         3.00         4.67\n")
                    .arg(3 * i, 2, 10, QLatin1Char('0'))
                    .arg((3 * i + 3) % 24, 2, 10, QLatin1Char('0'))
                    .toLatin1();
    return text + "\nRationale: none.\n";
}

TEST(ForecastDays, EachDayTakesTheYearNearestTheIssueDay)
{
    for (const YearCase& c : kYears) {
        SCOPED_TRACE(c.name);
        const kp::ForecastContent content = kp::readForecast(forecastWith(c.issued, c.header));
        EXPECT_EQ(content.days, c.days);
        // Without days there is nowhere to put a value, so the complete rows in the text must
        // yield no points at all. The continue also keeps front() and back() below from being
        // called on empty lists.
        if (c.days.empty()) {
            EXPECT_TRUE(content.points.empty());
            EXPECT_FALSE(content.readsAsForecast());
            continue;
        }
        ASSERT_EQ(content.points.size(), std::size_t(kp::kForecastPoints));
        EXPECT_TRUE(content.readsAsForecast());
        // Three points pin the layout: the first of all, the first of the second day at index 8,
        // and the last, which starts at 21:00 on the third day.
        EXPECT_EQ(content.points.front().start, QDateTime(c.days.front(), QTime(0, 0), Qt::UTC));
        EXPECT_EQ(content.points[8].start, QDateTime(c.days[1], QTime(0, 0), Qt::UTC));
        EXPECT_EQ(content.points.back().start, QDateTime(c.days.back(), QTime(21, 0), Qt::UTC));
    }
}

// ---- Layouts and damage --------------------------------------------------------------------

// A forecast issued 2026 Dec 14 for Dec 15 to 17 in which every value differs: day d, interval i
// has (8 d + i) thirds, written "0.33", "1.67", ... ("0.00" for the first).
double baseValue(int d, int i)
{
    // Rounded to hundredths so that the number equals what its two-decimal text reads as. For d =
    // 1 and i = 2 that is 10 thirds, 333.33 hundredths, rounded to 333 and so 3.33. The largest,
    // 23 thirds, gives 7.67 and stays within the Kp scale's top of 9.
    return std::round((8 * d + i) * 100.0 / 3.0) / 100.0;
}

QString baseText(int d, int i)
{
    return QString::number(baseValue(d, i), 'f', 2);
}

// Row 4, for example, is "12-15UT" followed by 1.33, 4.00 and 6.67. The cases below that write a
// row by hand repeat these numbers where they expect the base values, so a change to baseValue has
// to be carried into them.
QByteArray baseRow(int i)
{
    QString row = QStringLiteral("%1-%2UT")
                      .arg(3 * i, 2, 10, QLatin1Char('0'))
                      .arg((3 * i + 3) % 24, 2, 10, QLatin1Char('0'));
    for (int d = 0; d < 3; ++d)
        row += QStringLiteral("       ") + baseText(d, i);
    return row.toLatin1() + "\n";
}

// The lines ahead of the table hold dates and numbers of their own, such as "15 Dec-17 Dec
// 010-012-008" and "15/20/10". A reader that took the first numbers it met would fail on every
// case built from this head.
const QByteArray kHead = ":Product: 3-Day Geomagnetic Forecast\n"
                         ":Issued: 2026 Dec 14 2205 UTC\n"
                         "# Prepared by the U.S. Dept. of Commerce, NOAA, Space Weather Prediction Center\n"
                         "#\n"
                         "NOAA Ap Index Forecast\n"
                         "Predicted Ap 15 Dec-17 Dec 010-012-008\n"
                         "\n"
                         "NOAA Geomagnetic Activity Probabilities 15 Dec-17 Dec\n"
                         "Active                15/20/10\n"
                         "\n";
// Title and header are separate pieces so that a case can put blank lines between them. "NOAA Kp"
// first occurs here in the base forecast, and the case cut before the table relies on that.
const QByteArray kTitle = "NOAA Kp index forecast 15 Dec - 17 Dec\n";
const QByteArray kHeader = "             Dec 15       Dec 16       Dec 17\n";
const QByteArray kTail = "\nRationale: No G1 (Minor) or greater storms are expected.\n";

// The range leaves out its end, so equal bounds give no bytes. That lets withRow replace the first
// row or the last without a special case.
QByteArray baseRows(int from = 0, int to = 8)
{
    QByteArray rows;
    for (int i = from; i < to; ++i)
        rows += baseRow(i);
    return rows;
}

QByteArray baseForecast()
{
    return kHead + kTitle + kHeader + baseRows() + kTail;
}

// The base forecast with row i replaced.
QByteArray withRow(int i, const QByteArray& row)
{
    return kHead + kTitle + kHeader + baseRows(0, i) + row + baseRows(i + 1) + kTail;
}

// Point indices (8 d + i) of a row's three values.
std::set<int> rowPoints(int i)
{
    return {i, 8 + i, 16 + i};
}

// A value written otherwise than the base forecast's: its text, and what it reads as (NaN: a gap).
struct Written
{
    // Text and value are checked separately because a gap may still carry what the file wrote:
    // "x.67" is kept as text while its value is NaN.
    QString text;
    double value;
};

struct LayoutCase
{
    // Becomes part of the test's name, so it has to be unique in the list and made of letters and
    // digits.
    const char* name;
    QByteArray bytes;
    bool days;                           // the points exist (the issue time and the three days are known)
    std::set<int> missing = {};          // gaps without a text (rows missing or not placed)
    std::map<int, Written> written = {}; // every other point has its base value and text
};

// GoogleTest finds this through the argument's type and uses it to print the parameter. The output
// then shows the case's name instead of a dump of the whole struct.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<LayoutCase> layoutCases()
{
    QByteArray reversed = kHead + kTitle + kHeader;
    for (int i = 7; i >= 0; --i)
        reversed += baseRow(i);
    QByteArray blankLines = kHead + kTitle + "\n  \n" + kHeader + "\n";
    // Each row already ends its line, so what is added forms lines of its own: blanks and a tab
    // after the even rows, two empty lines after the odd ones.
    for (int i = 0; i < 8; ++i)
        blankLines += baseRow(i) + (i % 2 ? "\n\n" : "   \t\n");
    const QByteArray base = baseForecast();
    // Cut in the last value of a row: "6.67" becomes "6", which would read as a wrong value.
    const QByteArray cut = base.left(base.indexOf("12-15UT") + baseRow(4).size() - 4);
    // Ends right after the line end of row 3, so the four rows left are whole and the others are
    // absent. It expects the same gaps as the cut inside row 4.
    const QByteArray cutAtLineEnd = base.left(base.indexOf("12-15UT"));
    // Rows 4 to 7 on all three days. Damage to the label of row 4 costs the later rows as well,
    // because the table ends there.
    const std::set<int> rowsFrom4 = {4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23};

    // What is lost depends on what can still be placed. A row with two or four values is dropped
    // whole, since nothing tells which day each belongs to, while "x.67" among three values costs
    // only point 9. An interval given twice is dropped even though both rows agree. Rows may come
    // in any order, because the label and not the position places them. Where the third member is
    // false, the issue time, the title or the days can't be found, and there are no points at all.
    return {
        {"DecimalLayout", base, true},
        {"CrLfLineEnds", QByteArray(base).replace("\n", "\r\n"), true},
        {"ExtraBlankLinesAndTrailingBlanks", blankLines, true},
        {"TabsBetweenValues", withRow(0, "00-03UT\t0.00\t2.67\t5.33\n"), true},
        {"RowsInAnyOrder", reversed, true},
        {"StormTagsAfterValues", withRow(3, "09-12UT       1.00 (G1)    3.67 (G5)    6.33 (G2)\n"), true},
        {"StormTagsRunIntoValues", withRow(3, "09-12UT       1.00(G1)    3.67    6.33(G2)\n"), true},
        {"WholeNumbers",
         withRow(2, "06-09UT       0    3    5\n"),
         true,
         {},
         {{2, {QStringLiteral("0"), 0}}, {10, {QStringLiteral("3"), 3}}, {18, {QStringLiteral("5"), 5}}}},
        {"MissingRow", withRow(5, ""), true, rowPoints(5)},
        {"RowWithTwoValues", withRow(6, "18-21UT       2.00         6.67\n"), true, rowPoints(6)},
        {"RowWithFourValues", withRow(6, "18-21UT       2.00  4.67  6.67  1.00\n"), true, rowPoints(6)},
        {"IntervalGivenTwice", withRow(5, "15-18UT  1.67  4.33  7.00\n" + baseRow(5)), true, rowPoints(5)},
        {"DamagedValue",
         withRow(1, "03-06UT       0.33         x.67         5.67\n"),
         true,
         {},
         {{9, {QStringLiteral("x.67"), kGap}}}},
        {"ValuesOffTheScale",
         withRow(1, "03-06UT       -1.00         9.33         5.67\n"),
         true,
         {},
         {{1, {QStringLiteral("-1.00"), kGap}}, {9, {QStringLiteral("9.33"), kGap}}}},
        {"OverlongValueTextIsCut",
         withRow(1, "03-06UT   0.33   " + QByteArray(40, '7') + "   5.67\n"),
         true,
         {},
         {{9, {QString(16, QLatin1Char('7')) + QStringLiteral("..."), kGap}}}},
        {"DamagedIntervalEndsTheTable", withRow(4, "12-14UT       1.33         4.00         6.67\n"), true,
         rowsFrom4},
        {"IndentedIntervalLabelThatRunsOnEndsTheTable",
         withRow(4, "       12-15UTX       1.33         4.00         6.67\n"), true, rowsFrom4},
        {"IndentedRow", withRow(4, "       12-15UT       1.33         4.00         6.67\n"), true},
        {"CutInARow", cut, true, rowsFrom4},
        {"CutAtALineEnd", cutAtLineEnd, true, rowsFrom4},
        {"CutBeforeTheTable", base.left(base.indexOf("NOAA Kp")), false},
        {"NoIssueLine", QByteArray(base).replace(":Issued:", ":Issues:"), false},
        {"NoTitle", QByteArray(base).replace("NOAA Kp index forecast", "NOAA Kp index outlook"), false},
        {"HtmlPage",
         "<!DOCTYPE html>\n<html><head><title>Sign in</title></head>\n<body>Accept the "
         "terms.</body></html>\n",
         false},
        {"Empty", {}, false},
    };
}

class ForecastLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(ForecastLayout, ValuesArePlacedOrGaps)
{
    const LayoutCase& c = GetParam();
    const kp::ForecastContent content = kp::readForecast(c.bytes);
    // Only that there is a reason is checked here; the wording is compared in the CheckForecast
    // test.
    if (!c.days) {
        EXPECT_TRUE(content.points.empty());
        EXPECT_FALSE(content.readsAsForecast());
        EXPECT_NE(kp::checkForecast(c.bytes, kNow), QString());
        return;
    }
    // One fixed list serves every case that gets this far, as they are all variations of the base
    // forecast.
    ASSERT_EQ(content.days,
              (std::vector<QDate>{QDate(2026, 12, 15), QDate(2026, 12, 16), QDate(2026, 12, 17)}));
    ASSERT_EQ(content.points.size(), std::size_t(kp::kForecastPoints));
    bool gaps = false;
    for (int k = 0; k < kp::kForecastPoints; ++k) {
        const kp::ForecastPoint& point = content.points[std::size_t(k)];
        const int d = k / 8;
        const int i = k % 8;
        EXPECT_EQ(point.start, QDateTime(QDate(2026, 12, 15 + d), QTime(3 * i, 0), Qt::UTC)) << k;
        // Starts from the base value and is then overridden. For k = 13, day 1 and interval 5,
        // that is 4.33 on 16 December at 15:00. An index in the missing set takes precedence over
        // one in the written map.
        Written expected{baseText(d, i), baseValue(d, i)};
        if (c.missing.count(k))
            expected = {QString(), kGap};
        else if (const auto written = c.written.find(k); written != c.written.end())
            expected = written->second;
        EXPECT_EQ(point.text, expected.text) << k;
        // NaN is unequal even to itself, so a gap needs its own test and can't go through the
        // comparison of doubles.
        if (std::isnan(expected.value))
            EXPECT_TRUE(std::isnan(point.value)) << k;
        else
            EXPECT_DOUBLE_EQ(point.value, expected.value) << k;
        gaps = gaps || std::isnan(expected.value);
    }
    // A single gap is enough to make the content no forecast and to have the check refuse it,
    // although the reader still returns all the points. The flag comes from the expected values,
    // not from the reader's own output.
    EXPECT_EQ(content.readsAsForecast(), !gaps);
    EXPECT_EQ(kp::checkForecast(c.bytes, kNow).isEmpty(), !gaps)
        << kp::checkForecast(c.bytes, kNow).toStdString();
}

// The second argument names each test after its case instead of its position in the list, so
// adding a case doesn't rename the others.
INSTANTIATE_TEST_SUITE_P(Cases, ForecastLayout, ::testing::ValuesIn(layoutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The check before a download replaces the copy ------------------------------------------

TEST(CheckForecast, ReasonsForWhatIsNotAForecast)
{
    // After this prefix the reason quotes what was sent: line ends become single spaces, and a
    // long text is cut to its first 60 characters with "..." added.
    const QString notAForecast = QStringLiteral("the server sent something that is not a forecast: ");
    const QByteArray base = baseForecast();
    const QByteArray report = kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt")));
    const struct
    {
        const char* name;
        QByteArray bytes;
        // Left empty where the forecast must be accepted.
        QString reason;
        // Cases about the issue time bring their own moment. The base forecast is dated 14
        // December 22:05, so 13 December 22:05 is exactly 24 hours earlier and passes, while 22:04
        // is a minute too far and is refused. The size cases pad the base with blanks, which
        // leaves a good forecast whose length alone decides.
        QDateTime now = kNow;
    } cases[] = {
        {"ExactlyTheSizeLimit", base + QByteArray(kp::kMaxForecastSize - base.size(), ' '), {}},
        {"OneByteOverTheSizeLimit", base + QByteArray(kp::kMaxForecastSize - base.size() + 1, ' '),
         QStringLiteral("the server sent more than 64 KiB")},
        {"Empty", {}, notAForecast + QStringLiteral("it is empty")},
        {"OnlyBlanks", " \r\n\t\n", notAForecast + QStringLiteral("only blanks")},
        {"HtmlPage", "<!DOCTYPE html>\n<html><head><title>Sign in</title></head></html>\n",
         notAForecast + QStringLiteral("<!DOCTYPE html> <html><head><title>Sign in</title></head></h...")},
        {"TheReport", report,
         notAForecast + QStringLiteral(":Product: Daily Geomagnetic Data DGD.txt :Issued: 0230 UT 14...")},
        {"OneValueMissing", withRow(7, "21-00UT       2.33         5.00\n"),
         notAForecast + QStringLiteral(":Product: 3-Day Geomagnetic Forecast :Issued: 2026 Dec 14 22...")},
        // Nothing dated after now is trusted; a clock a day behind still takes the forecast.
        {"IssuedExactlyADayAfterNow", base, {}, utc(2026, 12, 13, 22, 5)},
        {"IssuedMoreThanADayAfterNow", base,
         QStringLiteral("the forecast's issue time, 14.12.2026 22:05 UTC, lies more than a day after now"),
         utc(2026, 12, 13, 22, 4)},
        {"IssuedIn9999", QByteArray(base).replace("2026 Dec 14", "9999 Dec 14"),
         QStringLiteral("the forecast's issue time, 14.12.9999 22:05 UTC, lies more than a day after now")},
    };
    // The loop uses EXPECT, so one wrong reason doesn't hide the cases after it.
    for (const auto& c : cases)
        EXPECT_EQ(kp::checkForecast(c.bytes, c.now), c.reason) << c.name;
}

} // namespace
