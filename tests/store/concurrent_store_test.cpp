// The store under two processes: merging different reports at the same time gives the union (no
// "database is locked", nothing lost), and a process killed inside its transaction leaves the
// store as it was. The other processes are kp_store_helper (storehelper.cpp), run with QProcess.
#include "store/historystore.h"
#include "tests/store/storetestsupport.h"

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

} // namespace
