// Every loaded report into the history: its values with the texts the report wrote, issued when
// its ":Issued:" line says; the next day's report revises what it revises and its gaps keep the
// values stored; the same report twice changes nothing.
#include "app/reporthistory.h"
#include "platform/failure.h"
#include "tests/common/testsupport.h"
#include "tests/store/storetestsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int kYear = 2026;
const QByteArray kMarker = "#  Date        A     K-indices        A     K-indices        A     K-indices\n";

// A report of the given days (each "yyyy mm dd" and its eight planetary values).
QByteArray report(const QByteArray& issued, const std::vector<std::pair<QByteArray, QByteArray>>& days)
{
    QByteArray bytes = ":Product: Daily Geomagnetic Data          DGD.txt\n" + issued + "#\n" + kMarker;
    for (const auto& [date, values] : days)
        bytes += date + "    35  3 6 4 6 6 3 3 4     6  3 2 7 2 1 7 4 2     5   " + values + "\n";
    return bytes;
}

kp::LoadedReport load(const QByteArray& bytes)
{
    kp::LoadedReport loaded;
    loaded.read = true;
    loaded.bytes = bytes;
    try {
        kp::scanReport(bytes, kptest::englishFormat(), loaded.content, kYear);
    } catch (const kp::Failure& failure) {
        loaded.failure = failure.message();
    }
    return loaded;
}

qint64 utc(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(kYear, month, day), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch();
}

QString row(qint64 moment, const char* text, qint64 issued)
{
    return QStringLiteral("%1|%2|%3|1|%4").arg(moment).arg(QByteArray(text).toDouble()).arg(text).arg(issued);
}

class ReportHistory : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path() const { return dir_.filePath(QStringLiteral("history.sqlite")); }

    QTemporaryDir dir_;
};

TEST_F(ReportHistory, ValuesWithTheirTextsIssuedWhenTheReportSays)
{
    const kp::LoadedReport first = load(report(":Issued: 0230 UT 14 Dec 2026\n",
                                               {{"2026 12 12", "0.67  6.67  5.00  4.33  3.67  5.67  5.00  4.00"},
                                                {"2026 12 13", "2.33 -1.00  7  -1.00  0.00  1 3.00 -1"}}));
    kp::HistoryStore store(path());
    ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
    const kp::MergeResult merged = kp::mergeReportIntoHistory(store, first);
    ASSERT_TRUE(merged.ok) << merged.failure.toStdString();
    EXPECT_EQ(merged.changed, 13);

    const qint64 issued = utc(12, 14, 2, 30);
    const QStringList rows = kptest::storedRows(path());
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows[0], row(utc(12, 12, 0), "0.67", issued));
    EXPECT_EQ(rows[7], row(utc(12, 12, 21), "4.00", issued));
    EXPECT_EQ(rows[8], row(utc(12, 13, 0), "2.33", issued));
    EXPECT_EQ(rows[9], row(utc(12, 13, 6), "7", issued));
    EXPECT_EQ(rows[12], row(utc(12, 13, 18), "3.00", issued));

    // The same report again changes nothing.
    EXPECT_EQ(kp::mergeReportIntoHistory(store, first).changed, 0);
    EXPECT_EQ(kptest::storedRows(path()), rows);

    // The next day's report: it revises one value, has a gap where a value is stored, and adds a
    // day; an older report after it changes nothing.
    const kp::LoadedReport next = load(report(":Issued: 0230 UT 15 Dec 2026\n",
                                              {{"2026 12 13", "2.67 -1.00  7  -1.00 -1.00  1 3.00 -1"},
                                               {"2026 12 14", "1.00  1.33  1.67  2.00  2.33  2.67  3.00  3.33"}}));
    const kp::MergeResult revised = kp::mergeReportIntoHistory(store, next);
    ASSERT_TRUE(revised.ok) << revised.failure.toStdString();
    EXPECT_EQ(revised.changed, 4 + 8);
    const qint64 nextIssued = utc(12, 15, 2, 30);
    const QStringList after = kptest::storedRows(path());
    ASSERT_EQ(after.size(), 21);
    EXPECT_EQ(after[0], rows[0]);
    EXPECT_EQ(after[8], row(utc(12, 13, 0), "2.67", nextIssued));
    EXPECT_EQ(after[10], row(utc(12, 13, 12), "0.00", issued));
    EXPECT_EQ(after[12], row(utc(12, 13, 18), "3.00", nextIssued));
    EXPECT_EQ(after[20], row(utc(12, 14, 21), "3.33", nextIssued));
    EXPECT_EQ(kp::mergeReportIntoHistory(store, first).changed, 0);
    EXPECT_EQ(kptest::storedRows(path()), after);
}

// Without an ":Issued:" line a report counts as issued at the end of its newest value's interval;
// a report read in part brings the days before the refused one; one without values, nothing.
TEST_F(ReportHistory, IssueTimeAndPartsOfReports)
{
    const std::vector<std::pair<QByteArray, QByteArray>> days = {
        {"2026 12 12", "0.67  6.67  5.00  4.33  3.67  5.67  5.00  4.00"},
        {"2026 12 13", "2.33  1.00 -1.00 -1.00 -1.00 -1.00 -1.00 -1.00"},
        {"2026 12 32", "1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00"}};
    const kp::LoadedReport partial = load(report("", days));
    ASSERT_FALSE(partial.whole());
    EXPECT_EQ(kp::reportIssueSeconds(partial.bytes, partial.content.points), utc(12, 13, 6));

    kp::HistoryStore store(path());
    ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
    const kp::MergeResult merged = kp::mergeReportIntoHistory(store, partial);
    ASSERT_TRUE(merged.ok) << merged.failure.toStdString();
    const QStringList rows = kptest::storedRows(path());
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows.back(), row(utc(12, 13, 3), "1.00", utc(12, 13, 6)));

    const kp::LoadedReport empty = load(report(":Issued: 0230 UT 15 Dec 2026\n",
                                               {{"2026 12 14", "-1 -1 -1 -1 -1 -1 -1 -1"}}));
    EXPECT_TRUE(kp::mergeReportIntoHistory(store, empty).ok);
    EXPECT_EQ(kptest::storedRows(path()), rows);
}

} // namespace
