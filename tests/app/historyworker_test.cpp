// The window's history worker: its tasks run one at a time on a thread of its own with the store it
// opened kept open between them (one opening, so one check of every page, for many tasks); what
// an opening says comes with the task that opened it only; a store that did not open is tried
// again by the next task; the export's read of the texts runs there too; and a worker destroyed
// while a task runs waits for it and delivers nothing.
#include "app/historyworker.h"
#include "store/historystore.h"
#include "tests/store/storetestsupport.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

namespace {

using kp::HistoryRange;
using kp::HistorySource;

constexpr int kWaitMs = 30'000;
const QDateTime kNow(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);

class Worker : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path() const { return dir_.filePath(QStringLiteral("history.sqlite")); }

    kp::HistoryTask readTask(HistoryRange range = HistoryRange::All) const
    {
        return {path(), kNow, {}, range};
    }

    // Runs a task to its end; its result.
    std::optional<kp::HistoryTaskResult> run(kp::HistoryWorker& worker, kp::HistoryTask task)
    {
        std::optional<kp::HistoryTaskResult> result;
        const QThread* deliveredOn = nullptr;
        EXPECT_TRUE(worker.start(std::move(task), [&](kp::HistoryTaskResult r) {
            deliveredOn = QThread::currentThread();
            result = std::move(r);
        }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
        EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
        EXPECT_FALSE(worker.hasJob());
        return result;
    }

    void storeValues(const std::vector<std::pair<qint64, const char*>>& values)
    {
        kp::HistoryStore store(path());
        std::vector<kp::HistoryValue> made;
        for (const auto& [index, text] : values)
            made.push_back(kptest::historyValue(index, QString::fromLatin1(text), HistorySource::Report));
        ASSERT_TRUE(store.merge(made, 1'000'000).ok);
    }

    QTemporaryDir dir_;
};

// Many tasks, one opening; each read sees what was stored meanwhile by another connection.
TEST_F(Worker, KeepsItsStoreOpenBetweenTasks)
{
    storeValues({{0, "1.00"}, {2, "2.33"}});
    kp::HistoryWorker worker;
    const auto first = run(worker, readTask());
    ASSERT_TRUE(first && first->shown);
    EXPECT_TRUE(first->storeNotice.isEmpty());
    EXPECT_EQ(first->shown->columns.size(), 3u);
    storeValues({{3, "4.00"}});
    for (const HistoryRange range : {HistoryRange::All, HistoryRange::Year, HistoryRange::All}) {
        const auto again = run(worker, readTask(range));
        ASSERT_TRUE(again && again->shown);
        EXPECT_TRUE(again->failures.isEmpty()) << again->failures.join(" | ").toStdString();
    }
    const auto last = run(worker, readTask());
    ASSERT_TRUE(last && last->shown);
    EXPECT_EQ(last->shown->columns.size(), 4u);
    EXPECT_EQ(worker.storeOpenings(), 1);

    // The export's read: the texts as stored, on the worker's store.
    QString failure;
    const kp::HistoryColumns texts =
        worker.readWithTexts(path(), kNow, kptest::intervalMoment(0), kptest::intervalMoment(4), &failure);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(texts.texts, (std::vector<QString>{"1.00", "", "2.33", "4.00"}));
    EXPECT_EQ(worker.storeOpenings(), 1);

    // Another path is another store.
    const auto other =
        run(worker, {dir_.filePath(QStringLiteral("other.sqlite")), kNow, {}, HistoryRange::All});
    ASSERT_TRUE(other && other->shown);
    EXPECT_TRUE(other->shown->columns.empty());
    EXPECT_EQ(worker.storeOpenings(), 2);
}

// A task is refused while one is under way; the next one starts once the first was delivered.
TEST_F(Worker, OneTaskAtATime)
{
    kp::HistoryWorker worker;
    int delivered = 0;
    ASSERT_TRUE(worker.start(readTask(), [&](kp::HistoryTaskResult) { ++delivered; }));
    EXPECT_TRUE(worker.hasJob());
    EXPECT_FALSE(worker.start(readTask(), [&](kp::HistoryTaskResult) { delivered += 100; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.hasJob(); }, kWaitMs));
    EXPECT_EQ(delivered, 1);
    EXPECT_TRUE(run(worker, readTask()).has_value());
}

// A damaged file is moved aside by the task that opens the store, and only that task says so; a
// store that does not open (a newer kpviewer's) says so with every task and is tried again, and
// once the file is gone the next task makes a new one.
TEST_F(Worker, OpeningsAndTheirNotices)
{
    {
        QFile garbage(path());
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("this is no database\n");
    }
    kp::HistoryWorker worker;
    const auto moved = run(worker, readTask());
    ASSERT_TRUE(moved);
    EXPECT_TRUE(
        moved->storeNotice.startsWith(QStringLiteral("The history was damaged: it was moved aside to")))
        << moved->storeNotice.toStdString();
    const auto next = run(worker, readTask());
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->storeNotice.isEmpty()) << next->storeNotice.toStdString();
    EXPECT_EQ(worker.storeOpenings(), 1);

    const QString newer = dir_.filePath(QStringLiteral("newer.sqlite"));
    {
        kp::HistoryStore store(newer);
        ASSERT_TRUE(store.isOpen());
    }
    {
        const QString name = QStringLiteral("kptest_newer");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(newer);
            ASSERT_TRUE(db.open());
            QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 99"));
        }
        QSqlDatabase::removeDatabase(name);
    }
    for (int k = 0; k < 2; ++k) {
        const auto refused = run(worker, {newer, kNow, {}, HistoryRange::All});
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->storeNotice.startsWith(QStringLiteral("No history is kept: ")))
            << refused->storeNotice.toStdString();
        EXPECT_FALSE(refused->shown);
    }
    EXPECT_EQ(worker.storeOpenings(), 3);
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(newer + QLatin1String(suffix));
    const auto made = run(worker, {newer, kNow, {}, HistoryRange::All});
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->storeNotice.isEmpty()) << made->storeNotice.toStdString();
    EXPECT_TRUE(made->shown.has_value());
}

// Destroyed while its task runs: it waits for the task, and the result is not delivered.
TEST_F(Worker, DestroyedWhileATaskRunsDeliversNothing)
{
    storeValues({{0, "1.00"}});
    bool delivered = false;
    {
        kp::HistoryWorker worker;
        ASSERT_TRUE(worker.start(readTask(), [&](kp::HistoryTaskResult) { delivered = true; }));
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

} // namespace
