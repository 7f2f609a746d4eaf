// The history store in one process: the merge rules as a table of merges at one interval (issues
// after now among them), the columns read back (gaps at three-hour spacing, texts only when asked,
// or the stored values alone), a stopped merge, values that are not a three-hour interval's,
// moments the store never keeps (before 1932, after now), and texts that look like SQL.
#include "store/historypath.h"
#include "store/historystore.h"
#include "store/sqlitereason.h"
#include "tests/common/smallfilesystem.h"
#include "tests/ftp/qtprinters.h"
#include "tests/store/storetestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using kp::HistorySource;

constexpr HistorySource R = HistorySource::Report;
constexpr HistorySource P = HistorySource::PreliminaryRecord;
constexpr HistorySource D = HistorySource::DefinitiveRecord;

// Issue times, in order.
constexpr qint64 kEarly = 1'000'000;
constexpr qint64 kLater = 2'000'000;
constexpr qint64 kLatest = 3'000'000;
// An issue time after any now the tests run at: 9999-12-31 00:00 UTC.
constexpr qint64 kFuture = 253'402'214'400;

struct Merge
{
    HistorySource source;
    qint64 issued;
    const char* text; // "" is a gap
    bool changes;     // whether this merge changes the stored row
};

struct RuleCase
{
    const char* name;
    std::vector<Merge> merges;
    // What is stored afterwards: the text, source and issue time; nullptr text: nothing stored.
    const char* text;
    HistorySource source = HistorySource::None;
    qint64 issued = 0;
};

const RuleCase kRules[] = {
    {"FirstValue", {{R, kEarly, "2.33", true}}, "2.33", R, kEarly},
    {"NewerReportReplacesOlder", {{R, kEarly, "2.33", true}, {R, kLater, "3.00", true}}, "3.00", R, kLater},
    {"OlderReportChangesNothing", {{R, kLater, "3.00", true}, {R, kEarly, "2.33", false}}, "3.00", R, kLater},
    {"SameReportTwice", {{R, kEarly, "2.33", true}, {R, kEarly, "2.33", false}}, "2.33", R, kEarly},
    {"SameIssueOtherValueChangesNothing",
     {{R, kEarly, "2.33", true}, {R, kEarly, "4.00", false}},
     "2.33",
     R,
     kEarly},
    {"GapNeverReplacesValue", {{R, kEarly, "2.33", true}, {R, kLater, "", false}}, "2.33", R, kEarly},
    {"GapIsNotStored", {{R, kEarly, "", false}}, nullptr},
    {"DefinitiveOverNewerReport",
     {{R, kLater, "3.00", true}, {D, kEarly, "2.667", true}},
     "2.667",
     D,
     kEarly},
    {"ReportNeverOverDefinitive",
     {{D, kEarly, "2.667", true}, {R, kLatest, "3.00", false}},
     "2.667",
     D,
     kEarly},
    {"PreliminaryNeverOverDefinitive",
     {{D, kEarly, "2.667", true}, {P, kLatest, "3.000", false}},
     "2.667",
     D,
     kEarly},
    {"PreliminaryThenDefinitive",
     {{P, kEarly, "2.333", true}, {D, kLater, "2.667", true}},
     "2.667",
     D,
     kLater},
    {"NewerReportOverPreliminary",
     {{P, kEarly, "2.333", true}, {R, kLater, "3.00", true}},
     "3.00",
     R,
     kLater},
    {"NewerPreliminaryOverReport",
     {{R, kEarly, "3.00", true}, {P, kLater, "2.333", true}},
     "2.333",
     P,
     kLater},
    {"OlderPreliminaryUnderReport",
     {{R, kLater, "3.00", true}, {P, kEarly, "2.333", false}},
     "3.00",
     R,
     kLater},
    {"NewerDefinitiveCorrectsDefinitive",
     {{D, kEarly, "2.667", true}, {D, kLater, "3.000", true}},
     "3.000",
     D,
     kLater},
    {"OlderDefinitiveChangesNothing",
     {{D, kLater, "3.000", true}, {D, kEarly, "2.667", false}},
     "3.000",
     D,
     kLater},
    {"GapFromDefinitiveNeverReplacesReport",
     {{R, kEarly, "2.33", true}, {D, kLater, "", false}},
     "2.33",
     R,
     kEarly},
    // An issue after now ranks below every other.
    {"IssueAfterNowReplacesNothing",
     {{R, kEarly, "2.33", true}, {R, kFuture, "3.00", false}},
     "2.33",
     R,
     kEarly},
    {"IssueAfterNowIntoAnEmptyInterval", {{R, kFuture, "3.00", true}}, "3.00", R, kFuture},
    {"AnyIssueBeforeNowReplacesOneAfterNow",
     {{R, kFuture, "3.00", true}, {R, kEarly, "2.33", true}},
     "2.33",
     R,
     kEarly},
    {"SecondIssueAfterNowReplacesNothing",
     {{P, kFuture, "3.000", true}, {P, kFuture + 1, "4.000", false}},
     "3.000",
     P,
     kFuture},
    {"DefinitiveIssuedAfterNowStillOverReport",
     {{R, kLater, "3.00", true}, {D, kFuture, "2.667", true}},
     "2.667",
     D,
     kFuture},
};

class StoreTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path() const { return dir_.filePath(QStringLiteral("kpviewer/history.sqlite")); }

    QTemporaryDir dir_;
};

TEST_F(StoreTest, MergeRules)
{
    for (const RuleCase& c : kRules) {
        SCOPED_TRACE(c.name);
        const QString file = dir_.filePath(QString::fromLatin1(c.name) + QStringLiteral(".sqlite"));
        kp::HistoryStore store(file);
        ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
        for (std::size_t i = 0; i < c.merges.size(); ++i) {
            const Merge& m = c.merges[i];
            // The interval merged among neighbours the same source also brings, so the rule must
            // pick the row by its moment.
            const std::vector<kp::HistoryValue> values = {
                kptest::historyValue(1, QString::fromLatin1(m.text), m.source),
                kptest::historyValue(2 + qint64(i), QStringLiteral("1.00"), m.source)};
            const kp::MergeResult result = store.merge(values, m.issued);
            ASSERT_TRUE(result.ok) << result.failure.toStdString();
            EXPECT_EQ(result.changed, (m.changes ? 1 : 0) + 1) << "merge " << i;
        }
        const QStringList rows = kptest::storedRows(file);
        const QString interval = QString::number(kptest::intervalMoment(1)) + QLatin1Char('|');
        QStringList at;
        for (const QString& row : rows) {
            if (row.startsWith(interval))
                at << row;
        }
        if (!c.text) {
            EXPECT_TRUE(at.isEmpty()) << at.join(' ').toStdString();
        } else {
            ASSERT_EQ(at.size(), 1) << rows.join(' ').toStdString();
            EXPECT_EQ(at.front(), QStringLiteral("%1%2|%3|%4|%5")
                                      .arg(interval)
                                      .arg(QString::fromLatin1(c.text).toDouble())
                                      .arg(QString::fromLatin1(c.text))
                                      .arg(int(c.source))
                                      .arg(c.issued));
        }
    }
}

// Made on first use with its folder; what was merged is there when the store is opened again.
TEST_F(StoreTest, MadeOnFirstUseAndKept)
{
    ASSERT_FALSE(QFileInfo::exists(path()));
    {
        kp::HistoryStore store(path());
        ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
        EXPECT_TRUE(store.notice().isEmpty());
        EXPECT_EQ(store.span(), std::nullopt);
        ASSERT_TRUE(store.merge({kptest::historyValue(0, QStringLiteral("2.33"), R)}, kEarly).ok);
    }
    kp::HistoryStore again(path());
    ASSERT_TRUE(again.isOpen()) << again.failure().toStdString();
    EXPECT_TRUE(again.movedAside().isEmpty());
    const std::optional<kp::HistorySpan> span = again.span();
    ASSERT_TRUE(span.has_value());
    EXPECT_EQ(span->first, kptest::intervalMoment(0));
    EXPECT_EQ(span->count, 1);
    EXPECT_EQ(QDir(QFileInfo(path()).path()).entryList(QStringList{QStringLiteral("*.damaged-*")}), QStringList());
}

// $XDG_DATA_HOME/kpviewer/history.sqlite, or under ~/.local/share when XDG_DATA_HOME is not set.
TEST(HistoryPath, FollowsXdgDataHome)
{
    const QByteArray home = qgetenv("HOME");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    const bool dataSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("HOME", "/home/someone");
    qputenv("XDG_DATA_HOME", "/data/of/someone");
    EXPECT_EQ(kp::defaultHistoryPath(), QStringLiteral("/data/of/someone/kpviewer/history.sqlite"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(kp::defaultHistoryPath(), QStringLiteral("/home/someone/.local/share/kpviewer/history.sqlite"));
    qputenv("HOME", home);
    if (dataSet)
        qputenv("XDG_DATA_HOME", data);
}

// The columns: every three-hour mark between the first and the last stored value in the span,
// gaps where nothing is stored; texts only when asked for.
TEST_F(StoreTest, ReadsColumnsWithGaps)
{
    kp::HistoryStore store(path());
    ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
    ASSERT_TRUE(store.merge({kptest::historyValue(2, QStringLiteral("1.33"), R),
                             kptest::historyValue(3, QStringLiteral("2.333"), P),
                             kptest::historyValue(6, QStringLiteral("4.667"), D),
                             kptest::historyValue(9, QStringLiteral("0"), R)},
                            kEarly)
                    .ok);

    const kp::HistoryColumns all =
        store.read(kptest::intervalMoment(0), kptest::intervalMoment(100), kp::HistoryStore::Texts::Read);
    ASSERT_EQ(all.size(), 8u);
    ASSERT_EQ(all.values.size(), 8u);
    ASSERT_EQ(all.texts.size(), 8u);
    ASSERT_EQ(all.sources.size(), 8u);
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all.moments[i], kptest::intervalMoment(2 + qint64(i)));
    const double gap = std::nan("");
    const std::vector<double> values = {1.33, 2.333, gap, gap, 4.667, gap, gap, 0};
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::isnan(values[i])) {
            EXPECT_TRUE(std::isnan(all.values[i])) << i;
        } else {
            EXPECT_EQ(all.values[i], values[i]) << i;
        }
    }
    EXPECT_EQ(all.texts, (std::vector<QString>{"1.33", "2.333", "", "", "4.667", "", "", "0"}));
    EXPECT_EQ(all.sources, (std::vector<HistorySource>{R, P, HistorySource::None, HistorySource::None, D,
                                                       HistorySource::None, HistorySource::None, R}));

    // The span's ends: from included, to excluded.
    const kp::HistoryColumns part = store.read(kptest::intervalMoment(3), kptest::intervalMoment(9));
    ASSERT_EQ(part.size(), 4u);
    EXPECT_EQ(part.moments.front(), kptest::intervalMoment(3));
    EXPECT_EQ(part.moments.back(), kptest::intervalMoment(6));
    EXPECT_TRUE(part.texts.empty());
    EXPECT_TRUE(store.read(kptest::intervalMoment(10), kptest::intervalMoment(20)).empty());
}

// A merge told to stop by its progress leaves the store as before; the progress runs to the total.
TEST_F(StoreTest, StoppedMergeChangesNothing)
{
    // Its now after the last of the 20,000 intervals (2024 to 2030), so the store keeps them all.
    kp::HistoryStore store(path(), [] { return QDateTime(QDate(2031, 1, 1), QTime(0, 0), Qt::UTC); });
    ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
    ASSERT_TRUE(store.merge({kptest::historyValue(0, QStringLiteral("1.00"), R)}, kEarly).ok);
    const QStringList before = kptest::storedRows(path());

    std::vector<kp::HistoryValue> values;
    for (qint64 i = 0; i < 20'000; ++i)
        values.push_back(kptest::historyValue(i, QStringLiteral("2.00"), R));
    qint64 lastDone = 0;
    const kp::MergeResult stopped = store.merge(values, kLater, [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, 20'000);
        EXPECT_GT(done, lastDone);
        lastDone = done;
        return done < 10'000;
    });
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.failure.isEmpty());
    EXPECT_GE(lastDone, 10'000);
    EXPECT_LT(lastDone, 20'000);
    EXPECT_EQ(kptest::storedRows(path()), before);

    // The store still takes merges, and a whole merge reports its end.
    lastDone = 0;
    const kp::MergeResult whole = store.merge(values, kLater, [&](qint64 done, qint64) {
        lastDone = done;
        return true;
    });
    EXPECT_TRUE(whole.ok) << whole.failure.toStdString();
    EXPECT_EQ(lastDone, 20'000);
    EXPECT_EQ(kptest::storedRows(path()).size(), 20'000);
}

// A value off the three-hour marks (or of no source) is refused with the whole merge.
TEST_F(StoreTest, ValuesOffTheMarksRefuseTheMerge)
{
    kp::HistoryStore store(path());
    ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
    kp::HistoryValue offMark = kptest::historyValue(5, QStringLiteral("3.00"), R);
    offMark.moment += 3600;
    kp::HistoryValue noSource = kptest::historyValue(6, QStringLiteral("3.00"), HistorySource::None);
    for (const kp::HistoryValue& bad : {offMark, noSource}) {
        const kp::MergeResult result =
            store.merge({kptest::historyValue(0, QStringLiteral("1.00"), R), bad}, kEarly);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.failure.isEmpty());
        EXPECT_EQ(kptest::storedRows(path()), QStringList());
    }
}

// Nothing before GFZ's first interval (1932-01-01 00:00 UTC) or after the store's now is kept: a
// merge passes over such values as over gaps, and what an older file holds there (written by hand
// here) is never read back, so no range, span or export reaches to it.
TEST_F(StoreTest, KeepsNoMomentBefore1932OrAfterNow)
{
    const qint64 now = kptest::intervalMoment(100);
    const qint64 step = kp::kKpIntervalSeconds;
    const qint64 first = QDateTime(QDate(1932, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    EXPECT_EQ(kp::kEarliestHistoryMoment, first);
    const qint64 in9999 = QDateTime(QDate(9999, 12, 31), QTime(21, 0), Qt::UTC).toSecsSinceEpoch();
    {
        kp::HistoryStore store(path(), [now] { return QDateTime::fromSecsSinceEpoch(now + 3600, Qt::UTC); });
        ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
        const kp::MergeResult merged = store.merge({{first - step, 1.0, QStringLiteral("1.00"), R},
                                                    {first, 2.0, QStringLiteral("2.00"), D},
                                                    {now, 3.0, QStringLiteral("3.00"), R},
                                                    {now + step, 4.0, QStringLiteral("4.00"), R},
                                                    {in9999, 9.0, QStringLiteral("9.00"), R}},
                                                   kEarly);
        ASSERT_TRUE(merged.ok) << merged.failure.toStdString();
        EXPECT_EQ(merged.changed, 2);
    }
    EXPECT_EQ(kptest::storedRows(path()),
              (QStringList{QStringLiteral("%1|2|2.00|3|%2").arg(first).arg(kEarly),
                           QStringLiteral("%1|3|3.00|1|%2").arg(now).arg(kEarly)}));

    // Rows an older file holds before 1932 and after now.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("by_hand"));
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const qint64 moment : {first - 100 * step, now + 2 * step, in9999}) {
            ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO kp_values VALUES (%1, 9.0, '9.00', 1, %2)")
                                       .arg(moment)
                                       .arg(kEarly)))
                << query.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("by_hand"));
    ASSERT_EQ(kptest::storedRows(path()).size(), 5);

    kp::HistoryStore store(path(), [now] { return QDateTime::fromSecsSinceEpoch(now + 3600, Qt::UTC); });
    ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
    const std::optional<kp::HistorySpan> span = store.span();
    ASSERT_TRUE(span.has_value());
    EXPECT_EQ(span->first, first);
    EXPECT_EQ(span->last, now);
    EXPECT_EQ(span->count, 2);
    const kp::HistoryColumns recent = store.read(now - 10 * step, std::numeric_limits<qint64>::max());
    EXPECT_EQ(recent.moments, std::vector<qint64>{now});
    const kp::HistoryColumns early = store.read(first - 200 * step, first + step);
    EXPECT_EQ(early.moments, std::vector<qint64>{first});
    const kp::HistoryColumns stored =
        store.readStored(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(stored.moments, (std::vector<qint64>{first, now}));
}

// The stored values alone, for the export: one entry per stored value with its text and source,
// however far apart they lie, none for the marks between them.
TEST_F(StoreTest, ReadsTheStoredValuesAlone)
{
    kp::HistoryStore store(path());
    ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
    const qint64 first = kp::kEarliestHistoryMoment;
    ASSERT_TRUE(store
                    .merge({{first, 3.333, QStringLiteral("3.333"), D},
                            kptest::historyValue(2, QStringLiteral("1.33"), R),
                            kptest::historyValue(6, QStringLiteral("4.667"), P)},
                           kEarly)
                    .ok);
    const kp::HistoryColumns all =
        store.readStored(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(all.moments,
              (std::vector<qint64>{first, kptest::intervalMoment(2), kptest::intervalMoment(6)}));
    EXPECT_EQ(all.values, (std::vector<double>{3.333, 1.33, 4.667}));
    EXPECT_EQ(all.texts, (std::vector<QString>{"3.333", "1.33", "4.667"}));
    EXPECT_EQ(all.sources, (std::vector<HistorySource>{D, R, P}));
    // The span's ends: from included, to excluded.
    const kp::HistoryColumns part = store.readStored(kptest::intervalMoment(2), kptest::intervalMoment(6));
    EXPECT_EQ(part.moments, std::vector<qint64>{kptest::intervalMoment(2)});
}

// Texts are values, never SQL: whatever a source wrote is stored and read back as it was.
TEST_F(StoreTest, TextsAreStoredAsTheyCame)
{
    kp::HistoryStore store(path());
    ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
    const QString hostile = QStringLiteral("2'); DROP TABLE kp_values; --");
    kp::HistoryValue value = kptest::historyValue(0, QStringLiteral("2"), R);
    value.text = hostile;
    ASSERT_TRUE(store.merge({value}, kEarly).ok);
    const kp::HistoryColumns columns =
        store.read(kptest::intervalMoment(0), kptest::intervalMoment(1), kp::HistoryStore::Texts::Read);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns.texts.front(), hostile);
}

// A full file system (a small tmpfs in a mount namespace of its own): a merge that cannot be
// written says SQLite's own reason with its code and leaves the store as it was; a store that
// cannot be made says so too; with room again, both go through.
TEST(StoreFullDisk, SaysSQLitesReasonAndKeepsTheStore)
{
    KPTEST_ON_SMALL_FILE_SYSTEM(disk, 2 * 1024 * 1024);
    // A now after every value merged here.
    const kp::Clock clock = [] { return QDateTime(QDate(2031, 1, 1), QTime(0, 0), Qt::UTC); };
    const QString path = QDir(disk.path()).filePath(QStringLiteral("kpviewer/history.sqlite"));
    std::vector<kp::HistoryValue> first;
    for (qint64 i = 0; i < 100; ++i)
        first.push_back(kptest::historyValue(i, QStringLiteral("2.33"), R));
    std::vector<kp::HistoryValue> more;
    for (qint64 i = 100; i < 20'000; ++i)
        more.push_back(kptest::historyValue(i, QStringLiteral("%1").arg(i % 9), D));
    {
        kp::HistoryStore store(path, clock);
        ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
        ASSERT_TRUE(store.merge(first, kEarly).ok);
    }
    const QStringList before = kptest::storedRows(path);
    kp::HistoryStore store(path, clock);
    ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
    ASSERT_TRUE(disk.fill()) << disk.failure().toStdString();

    const kp::MergeResult merged = store.merge(more, kLater);
    EXPECT_FALSE(merged.ok);
    EXPECT_EQ(merged.failure,
              QStringLiteral("the history \"%1\" could not be written: database or disk is full "
                             "(SQLite error 13)")
                  .arg(path));
    EXPECT_EQ(kptest::storedRows(path), before);

    const QString other = QDir(disk.path()).filePath(QStringLiteral("other/history.sqlite"));
    const kp::HistoryStore none(other, clock);
    EXPECT_FALSE(none.isOpen());
    EXPECT_EQ(none.failure(),
              QStringLiteral("the history \"%1\" could not use a write-ahead log: database or disk "
                             "is full (SQLite error 13)")
                  .arg(other));

    disk.free();
    EXPECT_TRUE(store.merge(more, kLater).ok);
    EXPECT_EQ(kptest::storedRows(path).size(), before.size() + qsizetype(more.size()));
}

// SQLite's reason as the history says it: its text with its code; where Qt's driver passed no text
// on, SQLite's text for the code; never a reason that says nothing.
TEST(SqliteReason, TextAndCode)
{
    const struct
    {
        QSqlError error;
        const char* reason;
    } cases[] = {
        {QSqlError(QStringLiteral("Unable to fetch row"), QStringLiteral("database or disk is full"),
                   QSqlError::StatementError, QStringLiteral("13")),
         "database or disk is full (SQLite error 13)"},
        {QSqlError(QStringLiteral("Unable to commit transaction"), QString(), QSqlError::TransactionError,
                   QStringLiteral("13")),
         "database or disk is full (SQLite error 13)"},
        {QSqlError(QString(), QString(), QSqlError::StatementError, QStringLiteral("4874")),
         "disk I/O error (SQLite error 4874)"},
        {QSqlError(QStringLiteral("Unable to begin transaction"), QString(), QSqlError::TransactionError),
         "Unable to begin transaction"},
        {QSqlError(), "Qt's SQLite driver gave no reason"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kp::sqliteReason(c.error), QString::fromLatin1(c.reason));
}

} // namespace
