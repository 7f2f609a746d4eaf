// A store file that does not open as ours: truncated, pages overwritten, garbage, another
// program's database, one of ours whose schema mark is gone. Each is moved aside with the time in its name, byte for byte,
// and a new store is made that works; a store of a newer kpviewer is left alone.
#include "store/historystore.h"
#include "testing/testfiles.h"
#include "tests/store/storetestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using kp::HistorySource;

const kp::Clock kClock = [] { return QDateTime(QDate(2026, 1, 15), QTime(12, 0, 5), Qt::UTC); };
const QString kMovedName = QStringLiteral("history.sqlite.damaged-2026-01-15T12-00-05Z");
constexpr qint64 kIssued = 1'000'000;
// Enough rows for the file to span many pages, so a cut takes some away.
constexpr qint64 kRows = 20'000;

// A store of ours with kRows values, closed (its log written back into the file).
void makeFullStore(const QString& path)
{
    kp::HistoryStore store(path, kClock);
    std::vector<kp::HistoryValue> values;
    for (qint64 i = 0; i < kRows; ++i)
        values.push_back(kptest::historyValue(i, QStringLiteral("2.33"), HistorySource::Report));
    ASSERT_TRUE(store.merge(values, kIssued).ok);
}

// Runs statements on the file at `path` through a connection of the test's own.
void runSql(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("kptest_other_program");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements)
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

struct DamageCase
{
    const char* name;
    std::function<void(const QString& path)> make;
};

const DamageCase kDamages[] = {
    {"CutInHalf",
     [](const QString& path) {
         makeFullStore(path);
         QFile file(path);
         ASSERT_TRUE(file.resize(file.size() / 2));
     }},
    {"CutToTenBytes",
     [](const QString& path) {
         makeFullStore(path);
         QFile file(path);
         ASSERT_TRUE(file.resize(10));
     }},
    {"PagesOverwrittenInTheMiddle",
     [](const QString& path) {
         makeFullStore(path);
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         ASSERT_TRUE(file.seek(file.size() / 2));
         ASSERT_EQ(file.write(QByteArray(4 * 4096, '\x5a')), 4 * 4096);
     }},
    {"Garbage",
     [](const QString& path) {
         QByteArray bytes;
         for (int i = 0; i < 8192; ++i)
             bytes += char((i * 7919) % 251);
         ASSERT_TRUE(kptest::writeAll(path, bytes));
     }},
    {"TextFile", [](const QString& path) { ASSERT_TRUE(kptest::writeAll(path, "history\n1.33 2.00\n")); }},
    {"AnotherProgramsDatabase",
     [](const QString& path) {
         runSql(path, {QStringLiteral("CREATE TABLE notes (text TEXT)"),
                       QStringLiteral("INSERT INTO notes VALUES ('mine')")});
     }},
    {"OursWithoutItsMark",
     [](const QString& path) {
         makeFullStore(path);
         runSql(path, {QStringLiteral("PRAGMA application_id = 0")});
     }},
};

TEST(DamagedStore, MovedAsideAndANewOneMade)
{
    for (const DamageCase& c : kDamages) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        c.make(path);
        if (::testing::Test::HasFatalFailure())
            return;
        const QByteArray damaged = kptest::readAll(path);

        kp::HistoryStore store(path, kClock);
        ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
        EXPECT_EQ(store.movedAside(), dir.filePath(kMovedName));
        EXPECT_TRUE(store.notice().startsWith(QStringLiteral("The history was damaged: it was moved aside to \"")))
            << store.notice().toStdString();
        EXPECT_TRUE(kptest::readAll(dir.filePath(kMovedName)) == damaged) << "the moved file changed";

        // The new store works.
        EXPECT_EQ(store.span(), std::nullopt);
        ASSERT_TRUE(store.merge({kptest::historyValue(0, QStringLiteral("3.00"), HistorySource::Report)}, kIssued).ok);
        EXPECT_EQ(store.read(kptest::intervalMoment(0), kptest::intervalMoment(1)).values,
                  std::vector<double>{3.0});
    }
}

// A second damaged file at the same second does not overwrite the first one moved aside.
TEST(DamagedStore, NeverOverwritesAFileMovedAsideBefore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    ASSERT_TRUE(kptest::writeAll(dir.filePath(kMovedName), "the first damaged file"));
    ASSERT_TRUE(kptest::writeAll(path, "the second damaged file"));
    kp::HistoryStore store(path, kClock);
    ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
    EXPECT_EQ(store.movedAside(), dir.filePath(kMovedName + QStringLiteral("-2")));
    EXPECT_TRUE(kptest::readAll(dir.filePath(kMovedName)) == "the first damaged file");
    EXPECT_TRUE(kptest::readAll(store.movedAside()) == "the second damaged file");
}

// A store of a later schema version belongs to a newer kpviewer: it stays as it is, unused.
TEST(DamagedStore, NewerStoreIsLeftAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    makeFullStore(path);
    runSql(path, {QStringLiteral("PRAGMA user_version = 99")});
    const QStringList before = kptest::storedRows(path);

    kp::HistoryStore store(path, kClock);
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(store.failure().contains(QStringLiteral("was written by a newer kpviewer"))) << store.failure().toStdString();
    EXPECT_TRUE(store.notice().startsWith(QStringLiteral("No history is kept: "))) << store.notice().toStdString();
    EXPECT_FALSE(store.merge({kptest::historyValue(0, QStringLiteral("3.00"), HistorySource::Report)}, kIssued).ok);
    EXPECT_TRUE(store.movedAside().isEmpty());
    EXPECT_EQ(kptest::storedRows(path), before);
}

} // namespace
