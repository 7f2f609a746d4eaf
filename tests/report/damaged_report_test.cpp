// Reports damaged the way real files get damaged: cut short anywhere, carriage returns without
// line feeds, runs of NUL bytes (a file zero-filled after a crash), bytes outside ASCII, lines of a
// megabyte, a million lines. The reader either yields the days it could read and the reader's own
// "'%s' is not a valid date", or the report; never any other failure, never a crash; and what it
// hands on for display (day lines, failure texts) stays of a readable size.
#include "platform/failure.h"
#include "tests/common/reportlines.h"
#include "tests/common/testsupport.h"
#include "report/report.h"

#include <QList>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using kp::ReportContent;

// Failure output shows a text's start only: some texts here are a megabyte long.
static void PrintTo(const QString& text, std::ostream* out)
{
    constexpr qsizetype kShown = 200;
    *out << '"' << text.left(kShown).toStdString() << (text.size() > kShown ? "...\"" : "\"");
}

namespace {

constexpr int kThisYear = 2026;
constexpr qsizetype kMegabyte = 1024 * 1024;
constexpr int kMillion = 1000 * 1000;
constexpr int kManyDays = 100 * 1000;
// A day line holds a date and eight values; a damaged word never makes it longer than this.
constexpr qsizetype kMaxDayLineLength = 1000;
// Nor a failure text.
constexpr qsizetype kMaxFailureLength = 300;

using kptest::dataLine;
using kptest::kGap;
using kptest::kMarkerLine;
using kptest::reportOf;
using kptest::sameValues;
using kptest::ys;

// What a scan gave: the content, and the failure text when it failed (empty when it did not).
// Any failure other than the reader's ConvertError escapes and fails the test.
struct Outcome
{
    ReportContent content;
    QString failure;
};

Outcome scan(QByteArrayView bytes)
{
    Outcome outcome;
    try {
        kp::scanReport(bytes, kptest::englishFormat(), outcome.content, kThisYear);
    } catch (const kp::ConvertError& e) {
        outcome.failure = e.message();
    }
    return outcome;
}

bool isDateFailure(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^'[^ ]*' is not a valid date$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    return form.match(text).hasMatch();
}

// What holds for every outcome, damaged or not.
void expectConsistent(const Outcome& o)
{
    EXPECT_EQ(o.content.points.size(), size_t(8 * o.content.dayLines.size()));
    for (size_t i = 0; i < o.content.points.size(); ++i) {
        const kp::KIndexPoint& point = o.content.points[i];
        ASSERT_EQ(point.x, double(i));
        ASSERT_TRUE(std::isnan(point.y) || (point.y >= 0 && point.y <= 9)) << point.y;
    }
    for (const QString& line : o.content.dayLines) {
        EXPECT_LE(line.size(), kMaxDayLineLength);
    }
    if (!o.failure.isEmpty()) {
        EXPECT_TRUE(isDateFailure(o.failure)) << o.failure.left(kMaxFailureLength).toStdString();
        EXPECT_LE(o.failure.size(), kMaxFailureLength);
    }
}

QByteArray sampleReport()
{
    return kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt")));
}

// Where each line of a report starts and where its text ends (line end excluded), and whether it
// follows the marker line. In the sample report every line after the marker is a day.
struct LineSpan
{
    qsizetype start;
    qsizetype textEnd;
    bool afterMarker;
};

QList<LineSpan> lineSpans(const QByteArray& report)
{
    QList<LineSpan> spans;
    bool afterMarker = false;
    for (qsizetype start = 0; start < report.size();) {
        qsizetype end = report.indexOf('\n', start);
        const qsizetype next = end < 0 ? report.size() : end + 1;
        if (end < 0)
            end = report.size();
        const qsizetype textEnd = end > start && report[end - 1] == '\r' ? end - 1 : end;
        const QByteArray text = report.mid(start, textEnd - start);
        spans.append({start, textEnd, afterMarker});
        afterMarker = afterMarker || text.contains("#  Date");
        start = next;
    }
    return spans;
}

class CutReport : public ::testing::TestWithParam<bool>
{
};

// A download or a copy cut short at any byte: the days whose lines are complete come out exactly
// as from the whole report; the day cut in two is read as far as it goes, or refused, or (cut
// inside its date) read as another day, its lost values gaps; nothing else fails.
TEST_P(CutReport, AtEveryByteGivesTheCompleteDaysBeforeTheCut)
{
    QByteArray report = sampleReport();
    if (!GetParam())
        report.replace("\r\n", "\n");
    const Outcome whole = scan(report);
    ASSERT_TRUE(whole.failure.isEmpty());
    ASSERT_EQ(whole.content.dayLines.size(), 30);
    const QList<LineSpan> spans = lineSpans(report);

    for (qsizetype cut = 0; cut <= report.size(); ++cut) {
        SCOPED_TRACE(cut);
        int complete = 0;
        bool dayCutInTwo = false;
        for (const LineSpan& span : spans) {
            if (!span.afterMarker)
                continue;
            if (cut >= span.textEnd)
                ++complete;
            else if (cut > span.start)
                dayCutInTwo = true;
        }
        const Outcome o = scan(QByteArrayView(report).first(cut));
        expectConsistent(o);
        const qsizetype days = o.content.dayLines.size();
        ASSERT_GE(days, complete);
        EXPECT_EQ(o.content.dayLines.first(complete), whole.content.dayLines.first(complete));
        EXPECT_TRUE(std::equal(
            o.content.points.begin(), o.content.points.begin() + 8 * complete, whole.content.points.begin(),
            [](const auto& a, const auto& b) {
                return (a.y == b.y || (std::isnan(a.y) && std::isnan(b.y))) && a.label == b.label;
            }));
        if (dayCutInTwo) {
            EXPECT_LE(days, complete + 1);
            EXPECT_TRUE(o.failure.isEmpty() || days == complete);
        } else {
            EXPECT_EQ(days, complete);
            EXPECT_EQ(o.failure, QString());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LineEnds, CutReport, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "CrLf" : "Lf"); });

struct DamageCase
{
    const char* name;
    QByteArray report;
    int days;            // day lines yielded
    const char* failure; // the failure text (Latin-1), nullptr for none, "*" for any date failure
    std::vector<double> lastDay = {}; // the last day's values, when given
};

void PrintTo(const DamageCase& c, std::ostream* out)
{
    *out << c.name;
}

const QByteArray kDay1 = dataLine("2026 03 01", "1 2 3 4 5 6 7 8");
const QByteArray kDay2 = dataLine("2026 03 02", "8 7 6 5 4 3 2 1");
const QByteArray kHeader = ":Product: Daily Geomagnetic Data          DGD.txt";

// Bytes from a literal that holds NULs.
template <qsizetype N> QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

QByteArray manyWords(qsizetype bytes)
{
    QByteArray words;
    words.reserve(bytes + 10);
    while (words.size() < bytes)
        words += "9.99 ";
    return words;
}

std::vector<DamageCase> damageCases()
{
    const QByteArray megabyteWord(kMegabyte, 'x');
    return {
        // Carriage returns without line feeds.
        {"OnlyCarriageReturnsMakeOneLineThatIsTheMarker", reportOf({kHeader, kMarkerLine, kDay1, kDay2}, "\r"),
         0, nullptr},
        {"CarriageReturnInsideAValueMakesItAGap",
         reportOf({kMarkerLine, dataLine("2026 03 01", "1 2\r3 4 5 6 7 8 9")}),
         1,
         nullptr,
         {1, kGap, 4, 5, 6, 7, 8, 9}},
        {"CarriageReturnAfterTheDayRefusesTheDate",
         reportOf({kMarkerLine, kDay1, dataLine("2026 03 02\r", "1 1 1 1 1 1 1 1")}), 1,
         "'02\\x0d.03.2026' is not a valid date"},
        {"CarriageReturnsDoubledBeforeTheLineFeeds",
         reportOf({kMarkerLine, kDay1, kDay2}, "\r\r\n"),
         2,
         nullptr,
         {8, 7, 6, 5, 4, 3, 2, kGap}},

        // NUL bytes.
        {"NulsOnly", QByteArray(4096, '\0'), 0, nullptr},
        {"NulInsideAValue",
         reportOf({kMarkerLine, dataLine("2026 03 01", bytes("1 2 3 4 5 6 7 8\0"))}),
         1,
         nullptr,
         {1, 2, 3, 4, 5, 6, 7, kGap}},
        {"NulsWhereTheLastLineFeedShouldBe",
         reportOf({kMarkerLine, kDay1}, "\r\n").chopped(2) + QByteArray(2, '\0'),
         1,
         nullptr,
         {1, 2, 3, 4, 5, 6, 7, kGap}},
        {"ZeroFilledEndOfTheLastDay",
         reportOf({kMarkerLine, kDay1}) + dataLine("2026 03 02", "8 7 6") + QByteArray(100000, '\0'),
         2,
         nullptr,
         {8, 7, kGap, kGap, kGap, kGap, kGap, kGap}},
        {"ZeroFilledEndAfterTheDays", reportOf({kMarkerLine, kDay1, kDay2}) + QByteArray(kMegabyte, '\0'), 2,
         "*"},

        // Bytes outside ASCII: single-byte texts, whatever they would mean in UTF-8.
        {"ByteOrderMarkBeforeTheHeader", "\xEF\xBB\xBF" + reportOf({kHeader, kMarkerLine, kDay1, kDay2}), 2,
         nullptr},
        {"NonAsciiInUnreadWords",
         reportOf({kMarkerLine, "2026 03 01 \xC3\xA9t\xE9 \xFF\xFE \x80" + QByteArray(" x").repeated(16) +
                                  " 1 2 3 4 5 6 7 8"}),
         1,
         nullptr,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"NonAsciiValue",
         reportOf({kMarkerLine, dataLine("2026 03 01", "\xB3 2 3 4 5 6 7 8")}),
         1,
         nullptr,
         {kGap, 2, 3, 4, 5, 6, 7, 8}},
        {"NonAsciiDigitInTheDate", reportOf({kMarkerLine, dataLine("2026 03 0\xB9", "1 1 1 1 1 1 1 1")}), 0,
         "'0\xB9.03.2026' is not a valid date"},

        // Lines of a megabyte.
        {"MegabyteLineBeforeTheMarker", reportOf({kHeader, megabyteWord, kMarkerLine, kDay1, kDay2}), 2,
         nullptr},
        {"MegabyteOfWordsAfterTheValues",
         reportOf({kMarkerLine, kDay1 + " " + manyWords(kMegabyte), kDay2}),
         2,
         nullptr,
         {8, 7, 6, 5, 4, 3, 2, 1}},
        {"MegabyteOfBlanksWhileReadingHoldsNoDay",
         reportOf({kMarkerLine, kDay1, QByteArray(kMegabyte, ' '), kDay2}), 2, nullptr},
        {"MegabyteValueWord",
         reportOf({kMarkerLine, dataLine("2026 03 01", "1 2 " + megabyteWord + " 4 5 6 7 8")}),
         1,
         nullptr,
         {1, 2, kGap, 4, 5, 6, 7, 8}},
        {"MegabyteNumberIsNoNumber",
         reportOf({kMarkerLine, dataLine("2026 03 01", "1 2 " + QByteArray(kMegabyte, '9') + ".5 4 5 6 7 8")}),
         1,
         nullptr,
         {1, 2, kGap, 4, 5, 6, 7, 8}},
        {"MegabyteDateWord", reportOf({kMarkerLine, kDay1, megabyteWord}), 1, "*"},
    };
}

class DamagedReport : public ::testing::TestWithParam<DamageCase>
{
};

TEST_P(DamagedReport, YieldsWhatItCouldAndTheReadersOwnFailure)
{
    const DamageCase& c = GetParam();
    const Outcome o = scan(c.report);
    expectConsistent(o);
    EXPECT_EQ(o.content.dayLines.size(), c.days);
    if (!c.failure) {
        EXPECT_EQ(o.failure, QString());
    } else if (QByteArrayView(c.failure) == "*") {
        EXPECT_TRUE(isDateFailure(o.failure)) << o.failure.left(kMaxFailureLength).toStdString();
    } else {
        EXPECT_EQ(o.failure, QString::fromLatin1(c.failure));
    }
    if (!c.lastDay.empty() && o.content.points.size() >= 8) {
        const std::vector<double> all = ys(o.content);
        EXPECT_TRUE(sameValues(std::vector<double>(all.end() - 8, all.end()), c.lastDay));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedReport, ::testing::ValuesIn(damageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A word only a damaged report holds is shortened where it is shown, and marked as shortened:
// the day list gets its start, the failure text the start of the date it refused.
TEST(DamagedReport, HugeWordsAreShownShortened)
{
    const QByteArray huge(kMegabyte, 'x');
    const Outcome value = scan(reportOf({kMarkerLine, dataLine("2026 03 01", "1 2 " + huge + " 4 5 6 7 8")}));
    ASSERT_EQ(value.content.dayLines.size(), 1);
    const QString& day = value.content.dayLines.front();
    EXPECT_TRUE(day.startsWith(QStringLiteral("01.03.2026 - 1 2 xxxxxxxx"))) << day.toStdString();
    EXPECT_TRUE(day.endsWith(QStringLiteral("x... 4 5 6 7 8 "))) << day.toStdString();

    const Outcome date = scan(reportOf({kMarkerLine, "2026 03 " + huge}));
    EXPECT_TRUE(date.failure.startsWith(QStringLiteral("'xxxxxxxx"))) << date.failure.toStdString();
    EXPECT_TRUE(date.failure.endsWith(QStringLiteral("x....03.2026' is not a valid date")))
        << date.failure.toStdString();
}

// A million lines: comment lines before the marker, empty and comment lines between the days; and a
// hundred thousand days (800 000 points; a million days is perf/report_bench.cpp's to time).
TEST(DamagedReport, AMillionLines)
{
    QByteArray comments;
    comments.reserve(kMillion * 4);
    for (int i = 0; i < kMillion; ++i)
        comments += "#\r\n";
    const Outcome before = scan(comments + reportOf({kMarkerLine, kDay1, kDay2}));
    EXPECT_EQ(before.failure, QString());
    EXPECT_EQ(before.content.dayLines.size(), 2);

    // Empty, blank and comment lines hold no day.
    const QByteArray nothing[] = {"\r\n", "   \r\n", "# note\r\n"};
    QByteArray empty;
    empty.reserve(kMillion * 8);
    for (int i = 0; i < kMillion; ++i)
        empty += nothing[i % 3];
    const Outcome between = scan(reportOf({kMarkerLine, kDay1}) + empty + kDay2);
    EXPECT_EQ(between.failure, QString());
    EXPECT_EQ(between.content.dayLines.size(), 2);

    // The lines repeat a day (the dates are not checked for order).
    QByteArray days = kMarkerLine + "\n";
    const QByteArray dayLine = kDay1 + "\n";
    days.reserve(days.size() + kManyDays * dayLine.size());
    for (int i = 0; i < kManyDays; ++i)
        days += dayLine;
    const Outcome many = scan(days);
    EXPECT_EQ(many.failure, QString());
    ASSERT_EQ(many.content.dayLines.size(), kManyDays);
    ASSERT_EQ(many.content.points.size(), size_t(8) * kManyDays);
    EXPECT_EQ(many.content.points.back().x, 8.0 * kManyDays - 1);
    EXPECT_EQ(many.content.points.back().label, QStringLiteral("01.03.26 21:00"));
    EXPECT_EQ(many.content.dayLines.back(), QStringLiteral("01.03.2026 - 1 2 3 4 5 6 7 8 "));
}

// The same damage through the file: readReport reads every byte, NULs and all.
TEST(DamagedReport, FileWithNulsAndAMegabyteLineReadsLikeItsBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("DGD.txt"));
    const QByteArray bytes =
        reportOf({kHeader, QByteArray(kMegabyte, '\0'), kMarkerLine, kDay1, QByteArray(kMegabyte, 'y'), kDay2});
    ASSERT_TRUE(kptest::writeAll(path, bytes));
    ReportContent content;
    try {
        kptest::readReport(path, kptest::englishFormat(), content);
        FAIL() << "the megabyte line is a refused date";
    } catch (const kp::ConvertError& e) {
        EXPECT_TRUE(isDateFailure(e.message()));
        EXPECT_LE(e.message().size(), kMaxFailureLength);
    }
    EXPECT_EQ(content.dayLines, QStringList{QStringLiteral("01.03.2026 - 1 2 3 4 5 6 7 8 ")});
}

} // namespace
