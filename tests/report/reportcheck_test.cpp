// checkReport: what counts as a whole report before downloaded bytes replace the local copy. Bytes
// that are no report at all; reports dated more than a day after now; reports cut in the middle of
// a line or at a line end, or damaged, in the ways a transfer closed early or a broken server
// leaves them; and the whole reports of both of NOAA's layouts.
#include "report/reportcheck.h"
#include "tests/common/reportlines.h"
#include "tests/common/testsupport.h"

#include <gtest/gtest.h>

namespace {

using kptest::dataLine;

// The sample report is issued 14.12.2026 02:30 UTC.
const QDateTime kNow(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
const QString kNotAReport = QStringLiteral("the server sent something that is not a report: ");

const QByteArray kMarker = "#  Date        A     K-indices        A     K-indices        A     K-indices\n";
const QByteArray kDay = "2026 11 15     5  2 1 1 1 2 2 1 1     3  1 0 0 1 2 1 0 0     5  2 1 1 1 2 1 1 1\n";
const QByteArray kIssued1115 = ":Issued: 1830 UT 15 Nov 2026\n";

// A small whole report issued 14.12.2026 18:30 UTC: two days, the last one's last value "1.67".
const QByteArray kSmall = ":Product: Daily Geomagnetic Data          DGD.txt\n"
                          ":Issued: 1830 UT 14 Dec 2026\n"
                          "#\n" +
                          kMarker + dataLine("2026 12 13", "1.00 2.00 1.33 2.00 1.00 2.00 1.67 2.00") + "\n" +
                          dataLine("2026 12 14", "2.00 3.00 2.33 3.00 4.00 5.33 6.00 1.67") + "\n";

struct CheckCase
{
    const char* name;
    QByteArray bytes;
    QString reason; // empty: a whole report
    QDateTime now = kNow;
};

void PrintTo(const CheckCase& c, std::ostream* out)
{
    *out << c.name;
}

QByteArray padded(QByteArray bytes, qsizetype size)
{
    return bytes + QByteArray(size - bytes.size(), ' ');
}

QByteArray sample()
{
    return kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt")));
}

// The sample up to and with its line for `day` ("2026 11 24"), as a transfer closed after it.
QByteArray sampleUpTo(const QByteArray& day)
{
    const QByteArray bytes = sample();
    const qsizetype at = bytes.indexOf("\n" + day);
    return bytes.first(bytes.indexOf('\n', at + 1) + 1);
}

// The small report cut after its first `keep` bytes of the last value "1.67".
QByteArray smallCutInItsLastValue(qsizetype keep)
{
    return kSmall.first(kSmall.size() - qsizetype(sizeof "1.67\n") + 1 + keep);
}

std::vector<CheckCase> cases()
{
    const QByteArray whole = sample();
    const QByteArray oneDay = kIssued1115 + kMarker + kDay;
    return {
        // Whole reports.
        {"SampleReport", whole, {}},
        {"SampleReportInTheWholeNumberLayout",
         kptest::readAll(kptest::fixturePath(QStringLiteral("DGD-integer-kp.txt"))),
         {}},
        {"SmallReport", kSmall, {}},
        {"IssueLineAndOneDay", oneDay, {}},
        {"CrLfLineEnds", QByteArray(oneDay).replace("\n", "\r\n"), {}},
        {"ExactlyTheSizeLimit", padded(oneDay, kp::kMaxReportSize), {}},
        {"IssuedJustAfterMidnightEndingTheDayBefore",
         QByteArray(oneDay).replace("1830 UT 15", "0230 UT 16"),
         {}},
        {"IssuedExactlyADayAfterNow", whole, {}, kNow.addSecs(-(9 * 3600 + 30 * 60) - 24 * 3600)},
        // Not a report at all.
        {"OneByteOverTheSizeLimit", padded(oneDay, kp::kMaxReportSize + 1),
         QStringLiteral("the server sent more than 1 MiB")},
        {"Empty", {}, kNotAReport + QStringLiteral("it is empty")},
        {"OnlyBlanks", " \r\n\t\n", kNotAReport + QStringLiteral("only blanks")},
        {"NoMarker", kDay + kDay,
         kNotAReport + QStringLiteral("2026 11 15 5 2 1 1 1 2 2 1 1 3 1 0 0 1 2 1 0 0 5 2 1 1 1 2 1...")},
        {"DayOnlyBeforeTheMarker", kDay + kMarker,
         kNotAReport + QStringLiteral("2026 11 15 5 2 1 1 1 2 2 1 1 3 1 0 0 1 2 1 0 0 5 2 1 1 1 2 1...")},
        {"CutAfterTheMarker", ":Product: DGD.txt\n" + kMarker,
         kNotAReport + QStringLiteral(":Product: DGD.txt # Date A K-indices A K-indices A K-indices")},
        {"InvalidDateAfterTheMarker", "#  Date\n2026 02 30  5  2 1 1 1 2 2 1 1\n",
         kNotAReport + QStringLiteral("# Date 2026 02 30 5 2 1 1 1 2 2 1 1")},
        {"ControlCharactersShownEscaped", QByteArray("\x01\x02<html>\x7f", 9),
         kNotAReport + QStringLiteral("\\x01\\x02<html>\\x7f")},
        // Dated after now, or not dated.
        {"IssuedMoreThanADayAfterNow", whole,
         QStringLiteral("the report's issue time, 14.12.2026 02:30 UTC, lies more than a day after now"),
         kNow.addSecs(-(9 * 3600 + 30 * 60) - 24 * 3600 - 60)},
        {"IssuedIn9999", QByteArray(whole).replace("14 Dec 2026", "15 Dec 9999"),
         QStringLiteral("the report's issue time, 15.12.9999 02:30 UTC, lies more than a day after now")},
        {"NoIssueLine", kMarker + kDay,
         QStringLiteral("the report has no issue time (its \":Issued:\" line)")},
        // Cut in the middle of a line: the last value "1.67" cut to "1.", "1" or nothing.
        {"CutAfterTheLastValuesPoint", smallCutInItsLastValue(2),
         QStringLiteral(
             "line 6 of the report is cut or damaged: its planetary K value from 21:00 UTC is neither "
             "a K value nor the mark of a missing one")},
        {"CutAfterTheLastValuesFirstDigit", smallCutInItsLastValue(1),
         QStringLiteral("line 6 of the report is cut: it has no line end")},
        {"CutBeforeTheLastValue", smallCutInItsLastValue(0),
         QStringLiteral("line 6 of the report is cut or damaged: it has 29 fields, not 30")},
        {"CutBeforeTheLastLineEnd", kSmall.chopped(1),
         QStringLiteral("line 6 of the report is cut: it has no line end")},
        {"SampleCutInItsLastValue", whole.first(whole.size() - 3),
         QStringLiteral(
             "line 42 of the report is cut or damaged: its planetary K value from 21:00 UTC is neither a "
             "K value nor the mark of a missing one")},
        // Cut at a line end: whole lines, but not the last day.
        {"SampleCutAtALineEnd", sampleUpTo("2026 11 24"),
         QStringLiteral("the report ends on 24.11.2026, not on its issue day 14.12.2026")},
        {"SmallReportWithoutItsLastLine", kSmall.first(kSmall.indexOf("\n2026 12 14") + 1),
         QStringLiteral("the report ends on 13.12.2026, not on its issue day 14.12.2026")},
        {"IssuedAfterTheFirstIntervalEndingTheDayBefore",
         QByteArray(oneDay).replace("1830 UT 15", "0300 UT 16"),
         QStringLiteral("the report ends on 15.11.2026, not on its issue day 16.11.2026")},
        {"EndingAfterItsIssueDay", QByteArray(oneDay).replace("1830 UT 15", "1830 UT 14"),
         QStringLiteral("the report ends on 15.11.2026, not on its issue day 14.11.2026")},
        // Damaged lines.
        {"DaysNotConsecutive", QByteArray(kSmall).replace("2026 12 13", "2026 12 12"),
         QStringLiteral("line 6 of the report does not follow the day before: 14.12.2026 after 12.12.2026")},
        {"DayGivenTwice", QByteArray(kSmall).replace("2026 12 13", "2026 12 14"),
         QStringLiteral("line 6 of the report does not follow the day before: 14.12.2026 after 14.12.2026")},
        {"LaterLineUndated", QByteArray(kSmall).replace("2026 12 14", "2026 13 14"),
         QStringLiteral("line 6 of the report is cut or damaged: its date is not a calendar date")},
        {"ValueMissingFromTheMiddle", QByteArray(kSmall).replace("4.00 5.33", "5.33"),
         QStringLiteral("line 6 of the report is cut or damaged: it has 29 fields, not 30")},
        {"FieldMore", QByteArray(kSmall).replace("6.00 1.67", "6.00 1.67 2"),
         QStringLiteral("line 6 of the report is cut or damaged: it has 31 fields, not 30")},
        {"MissingValueNotWrittenAsNoaaWritesIt", QByteArray(kSmall).replace("4.00 5.33", "-2.00 5.33"),
         QStringLiteral(
             "line 6 of the report is cut or damaged: its planetary K value from 12:00 UTC is neither "
             "a K value nor the mark of a missing one")},
        {"ValueOffTheScale", QByteArray(kSmall).replace("4.00 5.33", "9.33 5.33"),
         QStringLiteral(
             "line 6 of the report is cut or damaged: its planetary K value from 12:00 UTC is neither "
             "a K value nor the mark of a missing one")},
        {"ValueWithoutItsWholePart", QByteArray(kSmall).replace("2.00 3.00 2.33", ".50 3.00 2.33"),
         QStringLiteral(
             "line 6 of the report is cut or damaged: its planetary K value from 00:00 UTC is neither "
             "a K value nor the mark of a missing one")},
    };
}

class CheckReport : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(CheckReport, AcceptsOnlyAWholeReport)
{
    const CheckCase& c = GetParam();
    EXPECT_EQ(kp::checkReport(c.bytes, c.now), c.reason);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckReport, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Both of NOAA's marks of a missing value are taken, in either layout, alone or run into the
// value before them.
TEST(CheckReportMissingValues, WrittenAsNoaaWritesThem)
{
    for (const QByteArray& values :
         {QByteArray("2.00 3.00 -1.00 -1.00 -1.00 -1.00 -1.00 -1.00"), QByteArray("2 3-1-1-1-1-1-1"),
          QByteArray("2.00 3.00-1.00-1.00 -1 -1 -1 -1")}) {
        SCOPED_TRACE(values.toStdString());
        const QByteArray report = kIssued1115 + kMarker + dataLine("2026 11 15", values) + "\n";
        EXPECT_EQ(kp::checkReport(report, kNow), QString());
    }
}

} // namespace
