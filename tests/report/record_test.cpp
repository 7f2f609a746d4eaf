// The Kp record's reader: each line's fate (its layout, missing values, the flag D, damaged and cut
// lines), line ends, and whether a whole file reads as the record.
#include "report/record.h"
#include "testing/recordmaker.h"

#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using kp::RecordLineKind;

// NaN equals nothing, itself included, so a row could not hold it for an equality check.
// EachLinesFate turns this marker into an isnan() check instead. It cannot clash with a real
// expectation, since the K scale starts at 0.
constexpr double kMissing = -1; // how the expectations below write a missing value

// Which members count depends on kind: an Interval row is checked for moment, kp, text and
// definitive, a Refused row for reason, and Comment and Blank rows for the kind alone. The
// defaults let those last rows stop after two values. An Interval row must give a moment, because
// utcSeconds() has no date to parse otherwise.
struct LineCase
{
    const char* line;
    RecordLineKind kind;
    // For an interval:
    const char* moment = nullptr; // ISO 8601, UTC
    double kp = 0;                // kMissing: NaN expected
    // The Kp field as the line wrote it, so "9.000" keeps its zeros; a missing value leaves it
    // empty, not "-1.000".
    const char* text = "";
    bool definitive = false;
    // For a refused line: the start of the reason.
    const char* reason = "";
};

// A readable line has ten fields: year, month, day, start hour, middle hour, the day counts of
// both, Kp, ap and D. The 2024 row shows how they hang together: 18.0 + 1.5 = 19.50, and
// 33733.75000 + 0.06250 = 33733.81250, where 0.0625 of a day is 1.5 hours. A damaged row should
// stay consistent elsewhere, so that the named reason is the one at work: 01.0, 02.50, 0.04167 and
// 0.10417 agree with each other, and that row fails because 1 is not a multiple of 3.
const LineCase kLines[] = {
    {"1932 01 01 00.0 01.50     0.00000     0.06250  3.333   18 1", RecordLineKind::Interval,
     "1932-01-01T00:00:00Z", 3.333, "3.333", true},
    {"1932 01 01 21.0 22.50     0.87500     0.93750  0.000    0 1", RecordLineKind::Interval,
     "1932-01-01T21:00:00Z", 0, "0.000", true},
    {"2024 05 10 18.0 19.50 33733.75000 33733.81250  9.000  400 0", RecordLineKind::Interval,
     "2024-05-10T18:00:00Z", 9, "9.000", false},
    {"1941 03 01 03.0 04.50  3347.12500  3347.18750 -1.000   -1 1", RecordLineKind::Interval,
     "1941-03-01T03:00:00Z", kMissing, "", true},
    {"2025 01 31 12.0 13.50 33999.50000 33999.56250 -1.000   -1 0", RecordLineKind::Interval,
     "2025-01-31T12:00:00Z", kMissing, "", false},
    {"1932\t01 01 03.0\t04.50 0.12500 0.18750 1.667 6 1  ", RecordLineKind::Interval, "1932-01-01T03:00:00Z",
     1.667, "1.667", true},
    {"# YYY MM DD hh.h hh._m        days      days_m     Kp  ap D", RecordLineKind::Comment},
    {"#", RecordLineKind::Comment},
    {"", RecordLineKind::Blank},
    {" \t  ", RecordLineKind::Blank},
    // Damaged lines.
    {"1932 01 01 00.0 01.50     0.00000     0.06250  3.3", RecordLineKind::Refused, nullptr, 0, "", false,
     "it has 8 fields, not 10"},
    {"1932 01 01 00.0 01.50 0.00000 0.06250 3.333 18 1 7", RecordLineKind::Refused, nullptr, 0, "", false,
     "it has more than 10 fields"},
    {"1932 02 30 00.0 01.50 0.00000 0.06250 3.333 18 1", RecordLineKind::Refused, nullptr, 0, "", false,
     "its date is not a calendar date"},
    {"32 01 01 00.0 01.50 0.00000 0.06250 3.333 18 1", RecordLineKind::Refused, nullptr, 0, "", false,
     "its date is not a calendar date"},
    {"1932 01 01 01.0 02.50 0.04167 0.10417 3.333 18 1", RecordLineKind::Refused, nullptr, 0, "", false,
     "its hour is not the start of a three-hour interval"},
    {"1932 01 01 24.0 25.50 1.00000 1.06250 3.333 18 1", RecordLineKind::Refused, nullptr, 0, "", false,
     "its hour is not the start of a three-hour interval"},
    {"1932 01 01 33333333333333333333333333.0 01.50 0.00000 0.06250 3.333 18 1", RecordLineKind::Refused, nullptr,
     0, "", false, "its hour is not the start of a three-hour interval"},
    {"1932 01 01 -3.0 -1.50 -0.12500 -0.06250 3.333 18 1", RecordLineKind::Refused, nullptr, 0, "", false,
     "its hour is not the start of a three-hour interval"},
    {"1932 01 01 00.0 01.00 0.00000 0.06250 3.333 18 1", RecordLineKind::Refused, nullptr, 0, "", false,
     "its middle hour does not lie 1.5 hours after its start"},
    {"1932 01 01 00.0 01.50 0.00000 0.12500 3.333 18 1", RecordLineKind::Refused, nullptr, 0, "", false,
     "its day counts do not lie 1.5 hours apart"},
    {"1932 01 01 00.0 01.50 0.00000 nan 3.333 18 1", RecordLineKind::Refused, nullptr, 0, "", false,
     "its day counts do not lie 1.5 hours apart"},
    {"1932 01 01 00.0 01.50 0.00000 0.06250 9.333 18 1", RecordLineKind::Refused, nullptr, 0, "", false,
     "its Kp is not a value of the K scale or a missing one"},
    {"1932 01 01 00.0 01.50 0.00000 0.06250 3,333 18 1", RecordLineKind::Refused, nullptr, 0, "", false,
     "its Kp is not a value of the K scale or a missing one"},
    {"1932 01 01 00.0 01.50 0.00000 0.06250 1e0 18 1", RecordLineKind::Refused, nullptr, 0, "", false,
     "its Kp is not a value of the K scale or a missing one"},
    {"1932 01 01 00.0 01.50 0.00000 0.06250 3.333 1.8 1", RecordLineKind::Refused, nullptr, 0, "", false,
     "its ap is not a whole number"},
    {"1932 01 01 00.0 01.50 0.00000 0.06250 3.333 18 2", RecordLineKind::Refused, nullptr, 0, "", false,
     "its flag D is neither 0 nor 1"},
    {"<html><body>Kp</body></html>", RecordLineKind::Refused, nullptr, 0, "", false, "it has 1 field, not 10"},
};

// The text must end in Z: Qt::ISODate reads a time without a zone as local time, and the expected
// seconds would then depend on the machine's time zone.
qint64 utcSeconds(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toSecsSinceEpoch();
}

TEST(RecordLine, EachLinesFate)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.line);
        const kp::RecordLine line = kp::readRecordLine(c.line);
        // A wrong kind ends the test here, because the checks below read members that only mean
        // something for the expected kind. The casts make the failure message print plain numbers.
        ASSERT_EQ(int(line.kind), int(c.kind)) << line.reason.toStdString();
        if (c.kind == RecordLineKind::Interval) {
            EXPECT_EQ(line.interval.start, utcSeconds(c.moment));
            if (c.kp == kMissing) {
                EXPECT_TRUE(std::isnan(line.interval.kp)) << line.interval.kp;
            } else {
                EXPECT_EQ(line.interval.kp, c.kp);
            }
            EXPECT_EQ(line.interval.text, QString::fromLatin1(c.text));
            EXPECT_EQ(line.interval.definitive, c.definitive);
        } else if (c.kind == RecordLineKind::Refused) {
            // Only the start is compared, since a reason can go on with a colon and the line's own
            // text, as the scan test below shows.
            EXPECT_TRUE(line.reason.startsWith(QLatin1String(c.reason))) << line.reason.toStdString();
        }
    }
}

// Every line's fate in a file, with either line end; a refused line is counted and the first one
// named with its line number, the lines after it are still read.
TEST(RecordScan, LinesInAFileWithEitherLineEnd)
{
    const QByteArray file = "# comment\n"
                            "1932 01 01 00.0 01.50 0.00000 0.06250 3.333 18 1\n"
                            "\n"
                            "1932 01 01 03.0 04.50 0.12500 0.18750 -1.000 -1 1\n"
                            "1932 01 01 06.0 07.50 0.25000\n"
                            "1932 01 01 09.0 10.50 0.37500 0.43750 4.667 56 0\n"
                            "1932 01 01 12.0 13.50 0.50000 0.56250 x 5 0\n"
                            "1932 01 01 15.0 16.50 0.62500 0.68750 2.000 7 0";
    // The list holds its own copies of both texts, so the references stay valid through the loop
    // and file keeps its plain line feeds.
    for (const QByteArray& bytes : {file, QByteArray(file).replace("\n", "\r\n")}) {
        SCOPED_TRACE(bytes.contains('\r') ? "CRLF" : "LF");
        kp::RecordContent content;
        kp::scanRecord(bytes, content);
        ASSERT_EQ(content.intervals.size(), 4u);
        EXPECT_EQ(content.intervals[0].text, QStringLiteral("3.333"));
        EXPECT_TRUE(std::isnan(content.intervals[1].kp));
        EXPECT_EQ(content.intervals[2].text, QStringLiteral("4.667"));
        EXPECT_FALSE(content.intervals[2].definitive);
        EXPECT_EQ(content.intervals[3].start, utcSeconds("1932-01-01T15:00:00Z"));
        EXPECT_EQ(content.intervals[3].kp, 2.0);
        EXPECT_EQ(content.refusedLines, 2);
        EXPECT_EQ(content.firstRefusedLine, 5);
        // Compared in full, so in the CRLF pass this also proves that the carriage return is not
        // quoted as part of the line.
        EXPECT_EQ(content.firstRefusedReason,
                  QStringLiteral("it has 6 fields, not 10: 1932 01 01 06.0 07.50 0.25000"));
        // 0 means that no line was out of time order; refused lines between the intervals do not
        // disturb the order.
        EXPECT_EQ(content.firstUnorderedLine, 0);
    }
}

// One whole file for checkRecord(), with the moment it is judged at. A reason is matched by its
// start, so a row may leave out a tail that it does not care about.
struct CheckCase
{
    const char* name;
    QByteArray bytes;
    QString reason; // empty: reads as the record
    QDateTime now = QDateTime(); // invalid: half a day after the made-up record's last line
};

// Each damaged file is made from one good record by a single change, so that the refusal can be
// traced to it. For the cut one, the search from size() - 2 skips the final line feed and finds
// the one before the last line. Adding 30 keeps that line feed and 29 characters of the line,
// which ends it inside its sixth field.
std::vector<CheckCase> checkCases()
{
    // 100 intervals above the minimum, so that no case but LessThanAYear fails for its length.
    // WhatReadsAsTheRecord repeats this shape to work out its default now; the two must stay the
    // same.
    const kptest::RecordShape shape{.intervals = kp::kMinRecordIntervals + 100};
    const QByteArray record = kptest::makeRecord(shape);
    const QDateTime last = QDateTime::fromSecsSinceEpoch(kptest::lastIntervalStart(shape), Qt::UTC);
    // Written as the refusals write it, with the hour padded to two digits: 3 becomes "03:00 UTC".
    const QString lastText = QStringLiteral("%1 %2:00 UTC")
                                 .arg(last.date().toString(QStringLiteral("dd.MM.yyyy")))
                                 .arg(last.time().hour(), 2, 10, QLatin1Char('0'));
    // The record ends with a line feed, so the added line stands on its own. It is in time order,
    // which leaves its distance from now as the thing to refuse.
    const QByteArray past9999 = record + kptest::recordLine(QDate(9999, 12, 31), 21, "9.000", "400", false);
    // Cut in the middle of a line, as a transfer that stopped early leaves it.
    const QByteArray cut = record.left(record.lastIndexOf('\n', record.size() - 2) + 30);
    const QByteArray tooShort = kptest::makeRecord({.intervals = kp::kMinRecordIntervals - 1});
    QByteArray swapped = record;
    // With eight intervals a day from 1 January 1932, these are the ninth and tenth interval
    // lines.
    const qsizetype line9 = swapped.indexOf("1932 01 02 00.0");
    const qsizetype line10 = swapped.indexOf("1932 01 02 03.0");
    const QByteArray nine = swapped.mid(line9, line10 - line9);
    swapped.remove(line9, nine.size()).insert(swapped.indexOf('\n', line9) + 1, nine);
    // The refusal goes on with the start of what arrived, its line ends turned into blanks. For
    // the HTML page 60 characters are quoted before the dots.
    const QString notTheRecord = QStringLiteral("the server sent something that is not a Kp record: ");
    return {
        {"MadeUpRecord", record, {}},
        {"CrLfLineEnds", QByteArray(record).replace("\n", "\r\n"), {}},
        {"NoFinalLineEnd", record.chopped(1), {}},
        {"CutInTheLastLine", cut,
         QStringLiteral("line %1 of the Kp record is damaged (it has 6 fields, not 10: ")
             .arg(record.count('\n'))},
        {"HtmlPage",
         "<!DOCTYPE html>\n<html><head><title>Sign in</title></head>\n<body>Accept the terms.</body></html>\n",
         notTheRecord + QStringLiteral("<!DOCTYPE html> <html><head><title>Sign in</title></head> <b...")},
        {"Empty", {}, notTheRecord + QStringLiteral("it is empty")},
        {"OnlyBlanks", " \n\t\r\n", notTheRecord + QStringLiteral("only blanks")},
        {"LessThanAYear", tooShort,
         QStringLiteral("the Kp record is too short: %1 intervals, fewer than a year's").arg(kp::kMinRecordIntervals - 1)},
        {"TwoIntervalsSwapped", swapped, QStringLiteral("line 12 of the Kp record is out of time order")},
        {"OverTheSizeCap", record + QByteArray(kp::kMaxRecordSize, '#'),
         QStringLiteral("the server sent more than 64 MiB")},
        // The last line is news: no more than a day after now, and at most 28 days before it.
        {"LastLineDated9999", past9999,
         QStringLiteral("the Kp record runs past now: its last line is for 31.12.9999 21:00 UTC")},
        {"LineDated9999InTheMiddle",
         past9999 + kptest::recordLine(last.date().addDays(1), 0, "2.000", "7", false),
         QStringLiteral("line %1 of the Kp record is out of time order").arg(past9999.count('\n') + 1)},
        {"LastLineADayAfterNow", record, {}, last.addDays(-1)},
        {"LastLineMoreThanADayAfterNow", record,
         QStringLiteral("the Kp record runs past now: its last line is for ") + lastText,
         last.addSecs(-24 * 3600 - 1)},
        {"LastLine28DaysOld", record, {}, last.addDays(28)},
        {"LastLineMoreThan28DaysOld", record,
         QStringLiteral("the Kp record is out of date: its last line is for %1, more than 28 days ago")
             .arg(lastText),
         last.addSecs(28 * 24 * 3600 + 1)},
    };
}

TEST(RecordCheck, WhatReadsAsTheRecord)
{
    const kptest::RecordShape shape{.intervals = kp::kMinRecordIntervals + 100};
    // Twelve hours after the start of the last interval lies well inside both limits, so rows
    // without a now of their own are not judged by their age.
    const QDateTime halfADayAfter =
        QDateTime::fromSecsSinceEpoch(kptest::lastIntervalStart(shape), Qt::UTC).addSecs(12 * 3600);
    for (const CheckCase& c : checkCases()) {
        SCOPED_TRACE(c.name);
        kp::RecordContent content;
        // An oversized file is not scanned, so checkRecord() has to refuse it by its size alone,
        // with an empty content beside it.
        if (c.bytes.size() <= kp::kMaxRecordSize)
            kp::scanRecord(c.bytes, content);
        const QString reason = kp::checkRecord(c.bytes, content, c.now.isValid() ? c.now : halfADayAfter);
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
        } else {
            EXPECT_TRUE(reason.startsWith(c.reason)) << reason.toStdString();
        }
        EXPECT_EQ(reason.isEmpty(), c.reason.isEmpty());
    }
}

// The made-up record's values come back as they were written, the missing ones as gaps.
TEST(RecordScan, MadeUpRecordRoundTrip)
{
    // 40,000 intervals are 5,000 days. The last 100 are preliminary, so definitive must turn false
    // exactly at index 39,900.
    const kptest::RecordShape shape{.intervals = 40'000, .preliminary = 100};
    kp::RecordContent content;
    kp::scanRecord(kptest::makeRecord(shape), content);
    ASSERT_EQ(content.intervals.size(), std::size_t(shape.intervals));
    const qint64 first = kptest::recordMoment(QDate(1932, 1, 1), 0);
    qsizetype missing = 0;
    for (qsizetype i = 0; i < shape.intervals; ++i) {
        const kp::RecordInterval& interval = content.intervals[std::size_t(i)];
        // The checks in this loop end the test at the first mismatch; one skipped line would
        // otherwise make all the following intervals fail too.
        ASSERT_EQ(interval.start, first + i * kp::kKpIntervalSeconds) << i;
        ASSERT_EQ(interval.text.toLatin1(), kptest::madeUpValueText(shape, i)) << i;
        ASSERT_EQ(interval.definitive, i < shape.intervals - shape.preliminary) << i;
        missing += std::isnan(interval.kp) ? 1 : 0;
    }
    EXPECT_GT(missing, 1000); // the record's shape: long runs of gaps early on
    EXPECT_EQ(content.refusedLines, 0);
}

// The issue time a record's content gives: the end of its last interval with a value.
TEST(RecordIssueTime, EndOfTheLastValue)
{
    // Only the 06:00 interval has a value. The two after it are missing and must not move the
    // issue time on.
    const QByteArray lines = kptest::recordLine(QDate(2025, 1, 31), 6, "2.000", "7", false) +
                             kptest::recordLine(QDate(2025, 1, 31), 9, "-1.000", "-1", false) +
                             kptest::recordLine(QDate(2025, 1, 31), 12, "-1.000", "-1", false);
    kp::RecordContent content;
    kp::scanRecord(lines, content);
    // The interval that starts at 06:00 ends three hours later, at 09:00.
    EXPECT_EQ(kp::recordIssueTime(content), kptest::recordMoment(QDate(2025, 1, 31), 9));
    // Dropping the first line leaves two missing values and so no issue time. The same content is
    // used again on purpose of the check: had the 06:00 interval stayed in it, a time would still
    // come back.
    kp::scanRecord(lines.mid(lines.indexOf('\n') + 1), content);
    EXPECT_EQ(kp::recordIssueTime(content), std::nullopt);
}

} // namespace
