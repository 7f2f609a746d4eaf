// The Kp record's import against a real HTTPS server on loopback (python's http.server in an SSL
// context, certificates made at test time) serving a made-up record: the values, their sources and
// texts in the store, the copy beside it, the progress of both steps; what is refused; a cancel
// while downloading and while merging; a process killed while merging.
#include "app/historyimport.h"
#include "app/reporthistory.h"
#include "report/record.h"
#include "testing/recordmaker.h"
#include "tests/app/recordserversuite.h"
#include "tests/common/smallfilesystem.h"
#include "tests/common/testsupport.h"
#include "tests/ftp/qtprinters.h"
#include "tests/store/storetestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

constexpr int kHelperLimitMs = 100'000;
const QByteArray kEarlierCopy = "# an earlier copy of the record\n";
const QString kFailed = QStringLiteral("The Kp record could not be imported: ");

class HistoryImport : public kptest::RecordServerSuite
{
protected:
    void SetUp() override
    {
        RecordServerSuite::SetUp();
        ASSERT_TRUE(dir_.isValid());
    }

    QString storePath() const { return folder_ + QStringLiteral("/kpviewer/history.sqlite"); }
    // The store, its now the import's (or `now`).
    std::unique_ptr<kp::HistoryStore> openStore(const QDateTime& now = kImportNow) const
    {
        return std::make_unique<kp::HistoryStore>(storePath(), [now] { return now; });
    }
    QString copyPath() const { return folder_ + QStringLiteral("/kpviewer/Kp_ap_since_1932.txt"); }
    static const QByteArray& record() { return server_->record(); }

    kp::DownloadSource source(const char* path) const
    {
        kp::DownloadSource source;
        source.https.url = path ? server_->url(QString::fromLatin1(path)) : QString();
        source.https.extraCaCertificates = server_->certificates().ca();
        source.https.connect = 10s;
        source.https.stall = 10s;
        return source;
    }

    // A store holding the sample report, and an earlier copy of the record beside it.
    void storeWithAReport()
    {
        const std::unique_ptr<kp::HistoryStore> opened = openStore();
        kp::HistoryStore& store = *opened;
        ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
        kp::LoadedReport loaded;
        loaded.read = true;
        loaded.bytes = kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt")));
        kp::scanReport(loaded.bytes, kptest::englishFormat(), loaded.content, 2026);
        ASSERT_TRUE(kp::mergeReportIntoHistory(store, loaded).ok);
        ASSERT_TRUE(kptest::writeAll(copyPath(), kEarlierCopy));
    }

    QTemporaryDir dir_;
    // Where the store and the copy lie: the scratch folder, unless a test puts them elsewhere.
    QString folder_ = dir_.path();
};

TEST_F(HistoryImport, ImportsTheRecord)
{
    const std::unique_ptr<kp::HistoryStore> opened = openStore();
    kp::HistoryStore& store = *opened;
    ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
    std::vector<kp::ImportProgress> steps;
    const kp::ImportOutcome outcome =
        kp::importHistory(source("/record"), store, [&](const kp::ImportProgress& p) { steps.push_back(p); });
    ASSERT_TRUE(outcome.ok()) << outcome.failure.toStdString();
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(outcome.intervals, kShape.intervals);
    EXPECT_TRUE(kptest::readAll(copyPath()) == record());

    // Every value with its text and source, issued at the end of the last interval.
    const QStringList rows = kptest::storedRows(storePath());
    qint64 known = 0;
    for (qint64 i = 0; i < kShape.intervals; ++i)
        known += std::isnan(kptest::madeUpValue(kShape, i)) ? 0 : 1;
    EXPECT_EQ(outcome.merge.changed, known);
    ASSERT_EQ(rows.size(), known);
    const qint64 first = kptest::recordMoment(kShape, 0);
    const qint64 issued = first + kShape.intervals * kp::kKpIntervalSeconds;
    const auto expectedRow = [&](qint64 i) {
        const QByteArray text = kptest::madeUpValueText(kShape, i);
        const int source = i < kShape.intervals - kShape.preliminary ? 3 : 2;
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(first + i * kp::kKpIntervalSeconds)
            .arg(text.toDouble())
            .arg(QString::fromLatin1(text))
            .arg(source)
            .arg(issued);
    };
    // The first stored value follows the record's first run of gaps.
    qint64 firstKnown = 0;
    while (std::isnan(kptest::madeUpValue(kShape, firstKnown)))
        ++firstKnown;
    EXPECT_EQ(rows.front(), expectedRow(firstKnown));
    EXPECT_EQ(rows.back(), expectedRow(kShape.intervals - 1));
    EXPECT_EQ(rows[rows.size() - kShape.preliminary - 1], expectedRow(kShape.intervals - kShape.preliminary - 1));

    // The progress: the download's bytes, then the merge's intervals, each rising to its total.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().step, kp::ImportStep::Download);
    EXPECT_EQ(steps.back().step, kp::ImportStep::Merge);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GE(int(steps[i].step), int(steps[i - 1].step));
        if (steps[i].step == steps[i - 1].step) {
            EXPECT_GT(steps[i].done, steps[i - 1].done);
        }
    }
    const auto lastOf = [&](kp::ImportStep step) {
        return *std::find_if(steps.rbegin(), steps.rend(), [&](const auto& p) { return p.step == step; });
    };
    EXPECT_EQ(lastOf(kp::ImportStep::Download).done, record().size());
    EXPECT_EQ(lastOf(kp::ImportStep::Download).total, record().size());
    EXPECT_EQ(lastOf(kp::ImportStep::Merge).done, kShape.intervals);
    EXPECT_EQ(lastOf(kp::ImportStep::Merge).total, kShape.intervals);

    // The same record again changes nothing.
    const kp::ImportOutcome again = kp::importHistory(source("/record"), store);
    ASSERT_TRUE(again.ok()) << again.failure.toStdString();
    EXPECT_EQ(again.merge.changed, 0);
    EXPECT_EQ(kptest::storedRows(storePath()), rows);
}

struct RefusedCase
{
    const char* name;
    const char* path; // nullptr: the build has no address
    QString failure;  // the start of the one line
    bool trustedCa = true;
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

const RefusedCase kRefused[] = {
    {"HtmlPage", "/html",
     kFailed + QStringLiteral("the server sent something that is not a Kp record: <!DOCTYPE html>")},
    {"TheReportInstead", "/report",
     kFailed + QStringLiteral("the server sent something that is not a Kp record: :Product: Daily")},
    {"CutFile", "/record-cut", kFailed + QStringLiteral("line 20002 of the Kp record is damaged (it has ")},
    {"NotFound", "/status/404", kFailed + QStringLiteral("the server answered 404 Not Found.")},
    {"RedirectToHttp", "/redirect-http",
     kFailed + QStringLiteral("refused a redirect to an address that is not https: http://127.0.0.1:")},
    {"UntrustedCertificate", "/record", kFailed + QStringLiteral("the TLS handshake failed: "), false},
    {"NoAddress", nullptr, kFailed + QStringLiteral("this build has no address for it.")},
};

class RefusedImport : public HistoryImport, public ::testing::WithParamInterface<RefusedCase>
{
};

// Nothing changes when what came is not the record: neither the store nor the copy beside it.
TEST_P(RefusedImport, LeavesStoreAndCopyAsTheyWere)
{
    const RefusedCase& c = GetParam();
    storeWithAReport();
    const QStringList before = kptest::storedRows(storePath());
    const std::unique_ptr<kp::HistoryStore> store = openStore();
    kp::DownloadSource from = source(c.path);
    if (!c.trustedCa)
        from.https.extraCaCertificates = server_->certificates().otherCa();
    const kp::ImportOutcome outcome = kp::importHistory(from, *store);
    EXPECT_FALSE(outcome.ok());
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_TRUE(outcome.failure.startsWith(c.failure)) << outcome.failure.toStdString();
    EXPECT_FALSE(outcome.failure.contains(QLatin1Char('\n')));
    EXPECT_EQ(kptest::storedRows(storePath()), before);
    EXPECT_TRUE(kptest::readAll(copyPath()) == kEarlierCopy);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedImport, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// A cancel while the record downloads, and one while it is merged: the store as before.
TEST_F(HistoryImport, CancelLeavesTheStoreAsBefore)
{
    struct CancelCase
    {
        const char* path;
        kp::ImportStep step; // the step during which the cancel comes
    };
    for (const CancelCase& c : {CancelCase{"/record-stall", kp::ImportStep::Download},
                                CancelCase{"/record", kp::ImportStep::Merge}}) {
        SCOPED_TRACE(c.path);
        storeWithAReport();
        const QStringList before = kptest::storedRows(storePath());
        const std::unique_ptr<kp::HistoryStore> store = openStore();
        kp::CancelToken cancel;
        bool mergeSeen = false;
        const kp::ImportOutcome outcome = kp::importHistory(
            source(c.path), *store,
            [&](const kp::ImportProgress& p) {
                mergeSeen = mergeSeen || p.step == kp::ImportStep::Merge;
                if (p.step == c.step && p.done >= p.total / 2)
                    cancel.cancel();
            },
            &cancel);
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_EQ(outcome.failure, kFailed + QStringLiteral("the download was cancelled."));
        EXPECT_EQ(mergeSeen, c.step == kp::ImportStep::Merge);
        EXPECT_EQ(kptest::storedRows(storePath()), before);
        // A cancelled download leaves the earlier copy; a cancelled merge, the record that came.
        EXPECT_TRUE(kptest::readAll(copyPath()) == (c.step == kp::ImportStep::Download ? kEarlierCopy : record()));
    }
}

// On a full file system (a small tmpfs in a mount namespace of its own) the record that came
// cannot be written: the import fails with the system's reason, and neither the copy nor the
// store changes. With no byte free, with room for a part of the record, and with room for all of
// it but its last few kilobytes.
TEST_F(HistoryImport, FullDiskLeavesStoreAndCopyAsTheyWere)
{
    KPTEST_ON_SMALL_FILE_SYSTEM(disk, record().size() + 512 * 1024);
    folder_ = disk.path();
    storeWithAReport();
    const QStringList before = kptest::storedRows(storePath());
    const std::unique_ptr<kp::HistoryStore> store = openStore();
    ASSERT_TRUE(store->isOpen()) << store->failure().toStdString();
    for (const qint64 free : {qint64(0), qint64(48 * 1024), record().size() - 8 * 1024}) {
        SCOPED_TRACE(QStringLiteral("%1 bytes free").arg(free).toStdString());
        ASSERT_LT(free, record().size());
        ASSERT_TRUE(disk.fill(free)) << disk.failure().toStdString();

        const kp::ImportOutcome outcome = kp::importHistory(source("/record"), *store);

        EXPECT_FALSE(outcome.cancelled);
        EXPECT_EQ(outcome.failure,
                  kFailed +
                      QStringLiteral("could not write \"%1\": No space left on device.").arg(copyPath()));
        EXPECT_TRUE(kptest::readAll(copyPath()) == kEarlierCopy) << "the earlier copy changed";
        EXPECT_EQ(kptest::storedRows(storePath()), before);
        disk.free();
    }
}

// A process killed in the middle of the merge leaves the store as before.
TEST_F(HistoryImport, KilledWhileMergingLeavesTheStoreAsBefore)
{
    storeWithAReport();
    const QStringList before = kptest::storedRows(storePath());
    QProcess helper;
    helper.start(QStringLiteral(KP_IMPORT_HELPER),
                 {storePath(), server_->url(QStringLiteral("/record")), server_->certificates().caFile(),
                  kImportNow.toString(Qt::ISODate)});
    ASSERT_TRUE(helper.waitForReadyRead(kHelperLimitMs)) << helper.readAllStandardError().toStdString();
    ASSERT_EQ(helper.readLine(), QByteArray("merging\n"));
    helper.kill();
    ASSERT_TRUE(helper.waitForFinished(kHelperLimitMs));
    EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(kptest::storedRows(storePath()), before);
    // And the store imports the record after it.
    const std::unique_ptr<kp::HistoryStore> store = openStore();
    ASSERT_TRUE(store->isOpen()) << store->failure().toStdString();
    EXPECT_TRUE(store->movedAside().isEmpty());
    EXPECT_TRUE(kp::importHistory(source("/record"), *store).ok());
    EXPECT_GT(kptest::storedRows(storePath()).size(), before.size());
}

// Nothing dated after now is trusted, and the record is news or nothing: a record whose last line
// is dated 9999, and the same record as it was in 2026 imported 29 days after its last day, are
// refused whole; the store and the copy stay as they were.
TEST_F(HistoryImport, RecordRunningPastNowOrOutOfDateIsNotImported)
{
    kptest::RecordServer future;
    ASSERT_TRUE(future.start(record() + kptest::recordLine(QDate(9999, 12, 31), 21, "9.000", "400", false)))
        << future.log().toStdString();
    kp::DownloadSource runningPastNow = source("/record");
    runningPastNow.https.url = future.url(QStringLiteral("/record"));
    runningPastNow.https.extraCaCertificates = future.certificates().ca();
    const QDateTime lastDay = QDateTime::fromSecsSinceEpoch(kptest::lastIntervalStart(kShape), Qt::UTC);
    const struct
    {
        const char* name;
        kp::DownloadSource from;
        QDateTime now;
        QString failure;
    } cases[] = {
        {"a line dated 9999", runningPastNow, kImportNow,
         kFailed + QStringLiteral("the Kp record runs past now: its last line is for 31.12.9999 21:00 UTC.")},
        {"29 days old", source("/record"), lastDay.addDays(29),
         kFailed +
             QStringLiteral("the Kp record is out of date: its last line is for 13.12.2026 21:00 UTC, more "
                            "than 28 days ago.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeWithAReport();
        const QStringList before = kptest::storedRows(storePath());
        const std::unique_ptr<kp::HistoryStore> store = openStore(c.now);
        const kp::ImportOutcome outcome = kp::importHistory(c.from, *store);
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(kptest::storedRows(storePath()), before);
        EXPECT_TRUE(kptest::readAll(copyPath()) == kEarlierCopy);
    }
    // A day before it is out of date the same record is taken.
    const std::unique_ptr<kp::HistoryStore> store = openStore(lastDay.addDays(28));
    EXPECT_TRUE(kp::importHistory(source("/record"), *store).ok());
}

} // namespace
