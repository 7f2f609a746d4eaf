// The store under several processes: merging different reports at the same time gives the union
// (no "database is locked", nothing lost), a process killed inside its transaction leaves the
// store as it was, and a damaged file that several open at once is moved aside once. The other
// processes are kp_store_helper (storehelper.cpp), run with QProcess.
#include "store/historystore.h"
#include "testing/testfiles.h"
#include "tests/store/storetestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

constexpr int kMerges = 100;
constexpr int kValuesPerDay = 8;
constexpr std::chrono::milliseconds kHelperLimit = 100s;
constexpr qint64 kHangValues = 100'000;

const QString kHelper = QStringLiteral(KP_STORE_HELPER);

std::unique_ptr<QProcess> startHelper(const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->start(kHelper, arguments);
    return process;
}

TEST(ConcurrentStore, TwoProcessesMergingGiveTheUnion)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    // Both start on a store neither has made: they make it at the same moment too.
    std::unique_ptr<QProcess> first =
        startHelper({QStringLiteral("merge"), path, QStringLiteral("0"), QString::number(kMerges)});
    std::unique_ptr<QProcess> second =
        startHelper({QStringLiteral("merge"), path, QStringLiteral("1"), QString::number(kMerges)});
    for (QProcess* process : {first.get(), second.get()}) {
        ASSERT_TRUE(process->waitForFinished(int(kHelperLimit.count())));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        EXPECT_EQ(process->readAllStandardOutput(), QByteArray("merged 100\n"));
    }

    // Every day of both, and at the shared interval the value issued last (the second process's
    // last merge), whatever order the merges ran in.
    const QStringList rows = kptest::storedRows(path);
    ASSERT_EQ(rows.size(), 1 + 2 * kMerges * kValuesPerDay);
    EXPECT_EQ(rows.front(), QStringLiteral("%1|1.99|1.99|1|%2").arg(kptest::intervalMoment(0)).arg(2 * kMerges - 1));
    for (int day = 1; day <= 2 * kMerges; ++day) {
        const int process = (day - 1) % 2;
        for (int k = 0; k < kValuesPerDay; ++k) {
            const QString row = rows[1 + (day - 1) * kValuesPerDay + k];
            EXPECT_TRUE(row.startsWith(QStringLiteral("%1|%2|%2|1|").arg(kptest::intervalMoment(day * kValuesPerDay + k)).arg(process + 1)))
                << row.toStdString();
        }
    }
}

TEST(ConcurrentStore, ProcessKilledInsideItsTransactionLeavesTheStoreAsBefore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    {
        kp::HistoryStore store(path);
        ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
        std::vector<kp::HistoryValue> values;
        for (qint64 i = 0; i < 1000; i += 3)
            values.push_back(kptest::historyValue(i, QStringLiteral("1.67"), kp::HistorySource::Report));
        ASSERT_TRUE(store.merge(values, 1000).ok);
    }
    const QStringList before = kptest::storedRows(path);

    std::unique_ptr<QProcess> helper =
        startHelper({QStringLiteral("hang"), path, QString::number(kHangValues)});
    ASSERT_TRUE(helper->waitForReadyRead(int(kHelperLimit.count()))) << helper->readAllStandardError().toStdString();
    ASSERT_EQ(helper->readLine(), QByteArray("in transaction\n"));
    helper->kill(); // SIGKILL: no clean-up of any kind
    ASSERT_TRUE(helper->waitForFinished(int(kHelperLimit.count())));
    EXPECT_EQ(helper->exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(kptest::storedRows(path), before);
    kp::HistoryStore store(path);
    ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
    EXPECT_TRUE(store.movedAside().isEmpty());
    ASSERT_TRUE(store.merge({kptest::historyValue(1, QStringLiteral("5.00"), kp::HistorySource::Report)}, 2000).ok);
    EXPECT_EQ(kptest::storedRows(path).size(), before.size() + 1);
}

// Processes that open one damaged file at once: each judges it unusable, and they are held at a
// barrier until all have, before any moves it aside. Exactly one moves it; the others find the
// file changed, open the new store the first one started and write into it. None moves that new
// file aside with a false "damaged", nor fails to find the file it judged.
TEST(ConcurrentStore, ProcessesOpeningOneDamagedFileMoveItAsideOnce)
{
    constexpr int kProcesses = 5;
    constexpr int kRounds = 3;
    const QByteArray damaged = "not a database, but no empty file either\n";
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        QTemporaryDir barrier;
        ASSERT_TRUE(dir.isValid() && barrier.isValid());
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        ASSERT_TRUE(kptest::writeAll(path, damaged));

        std::vector<std::unique_ptr<QProcess>> helpers;
        for (int process = 0; process < kProcesses; ++process)
            helpers.push_back(startHelper({QStringLiteral("open"), path, QString::number(process),
                                           QString::number(kProcesses), barrier.path()}));
        QStringList moved;
        int opened = 0;
        for (const std::unique_ptr<QProcess>& helper : helpers) {
            ASSERT_TRUE(helper->waitForFinished(int(kHelperLimit.count())));
            EXPECT_EQ(helper->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(helper->exitCode(), 0) << helper->readAllStandardError().toStdString();
            const QString out = QString::fromUtf8(helper->readAllStandardOutput()).trimmed();
            if (out.startsWith(QStringLiteral("moved ")))
                moved << out.mid(6);
            else if (out == QStringLiteral("opened"))
                ++opened;
        }
        ASSERT_EQ(moved.size(), 1) << moved.join(' ').toStdString();
        EXPECT_EQ(opened, kProcesses - 1);
        EXPECT_TRUE(kptest::readAll(moved.front()) == damaged)
            << "the file moved aside is not the damaged one";
        const QStringList aside =
            QDir(dir.path()).entryList({QStringLiteral("history.sqlite.damaged-*")}, QDir::Files);
        EXPECT_EQ(aside, QStringList{QFileInfo(moved.front()).fileName()});
        // Every process's value is in the one store at the path.
        EXPECT_EQ(kptest::storedRows(path).size(), kProcesses);
    }
}

} // namespace
