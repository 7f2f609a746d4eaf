// Every loaded report into the history: its values with the texts the report wrote, issued when
// its ":Issued:" line says; the next day's report revises what it revises and its gaps keep the
// values stored; the same report twice changes nothing. Only a whole report brings values, and
// none for intervals after now.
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

// A value is never stored from a report that would not replace the copy (report/reportcheck.h):
// one read only in part, one without an issue time, one cut in the middle of a line or at a line
// end, one with a line dated 2099, one issued more than a day after the store's now. None stores
// anything; a report without any value neither. The whole report of the same issue after the cut
// one stores its values as they are ("1.67", not the "1." the cut one ends in).
TEST_F(ReportHistory, OnlyAWholeReportBringsValues)
{
    const QDateTime now(QDate(2026, 12, 14), QTime(20, 0), Qt::UTC);
    const QByteArray whole = report(":Issued: 1830 UT 14 Dec 2026\n",
                                    {{"2026 12 13", "0.67  6.67  5.00  4.33  3.67  5.67  5.00  4.00"},
                                     {"2026 12 14", "2.33  1.00  2.00  1.33  5.33  1.67 -1.00 -1.00"}});
    const qsizetype lastValue = whole.lastIndexOf("1.67");
    const struct
    {
        const char* name;
        QByteArray bytes;
    } refused[] = {
        {"read in part", report(":Issued: 1830 UT 14 Dec 2026\n",
                                {{"2026 12 13", "0.67  6.67  5.00  4.33  3.67  5.67  5.00  4.00"},
                                 {"2026 12 32", "2.33  1.00  2.00  1.33  5.33  1.67 -1.00 -1.00"}})},
        {"no issue line", QByteArray(whole).replace(":Issued: 1830 UT 14 Dec 2026\n", "")},
        {"cut in its last value", whole.first(lastValue + 2)},
        {"cut at a line end", whole.first(whole.indexOf("\n2026 12 14") + 1)},
        {"a line dated 2099", whole + "2099 12 31    35  3 6 4 6 6 3 3 4     6  3 2 7 2 1 7 4 2     5   "
                                      "9.00  9.00  9.00  9.00  9.00  9.00  9.00  9.00\n"},
        {"issued more than a day after now", QByteArray(whole).replace("14 Dec 2026", "16 Dec 2026")},
        {"no value", report(":Issued: 1830 UT 14 Dec 2026\n", {{"2026 12 14", "-1 -1 -1 -1 -1 -1 -1 -1"}})},
    };
    kp::HistoryStore store(path(), [now] { return now; });
    ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        const kp::MergeResult merged = kp::mergeReportIntoHistory(store, load(r.bytes));
        EXPECT_TRUE(merged.ok) << merged.failure.toStdString();
        EXPECT_EQ(merged.changed, 0);
        EXPECT_EQ(kptest::storedRows(path()), QStringList());
    }

    const kp::MergeResult merged = kp::mergeReportIntoHistory(store, load(whole));
    ASSERT_TRUE(merged.ok) << merged.failure.toStdString();
    EXPECT_EQ(merged.changed, 8 + 6);
    const QStringList rows = kptest::storedRows(path());
    ASSERT_EQ(rows.size(), 14);
    EXPECT_EQ(rows.back(), row(utc(12, 14, 15), "1.67", utc(12, 14, 18, 30)));
}

// A report issued a little after the store's now (a clock that runs behind) is taken, but what it
// holds for intervals that start after now is not stored.
TEST_F(ReportHistory, ValuesAfterNowAreNotStored)
{
    const QDateTime now(QDate(2026, 12, 14), QTime(13, 0), Qt::UTC);
    const QByteArray ahead = report(":Issued: 1830 UT 14 Dec 2026\n",
                                    {{"2026 12 13", "0.67  6.67  5.00  4.33  3.67  5.67  5.00  4.00"},
                                     {"2026 12 14", "2.33  1.00  2.00  1.33  5.33  1.67 -1.00 -1.00"}});
    kp::HistoryStore store(path(), [now] { return now; });
    ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
    const kp::MergeResult merged = kp::mergeReportIntoHistory(store, load(ahead));
    ASSERT_TRUE(merged.ok) << merged.failure.toStdString();
    EXPECT_EQ(merged.changed, 8 + 5);
    const QStringList rows = kptest::storedRows(path());
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows.back(), row(utc(12, 14, 12), "5.33", utc(12, 14, 18, 30)));
}

} // namespace
