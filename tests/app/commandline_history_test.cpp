// The command line and the history, as separate processes with no display: every report a run
// loads is kept (and a damaged history file is moved aside while the summary still shows), the
// CSV export of the last year and of all time from the history, and --import-history against a
// loopback HTTPS server serving a made-up Kp record, with its progress line on a terminal (run
// under script(1)). The runs with a fixed clock or a loopback source use the test build of the
// same command line (tests/app/commandlinerunner.cpp).
#include "report/report.h"
#include "store/historystore.h"
#include "testing/recordmaker.h"
#include "testing/testfiles.h"
#include "tests/app/commandlineprocess.h"
#include "tests/app/recordserversuite.h"
#include "tests/common/testsupport.h"
#include "tests/store/storetestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using kptest::endedWith;
using kptest::oneMessage;

constexpr int kShown = 0;
constexpr int kNothingToShow = 1;
const QString kCopy = QStringLiteral("DGD.txt");
const QString kNow = QStringLiteral("2026-12-14T12:00:00Z");
// The script(1) of util-linux: runs a command on a terminal of its own.
const QString kScript = QStringLiteral("/usr/bin/script");

// A folder for one run with the copy of a sample report, and the history the run keeps in it.
class HistoryFolder
{
public:
    explicit HistoryFolder(bool withCopy = true)
    {
        if (withCopy)
            copied_ = QFile::copy(kptest::fixturePath(kCopy), dir_.filePath(kCopy));
    }
    bool ok() const { return dir_.isValid() && copied_; }
    QString path() const { return dir_.path(); }
    QString history() const { return dir_.filePath(QStringLiteral("data/kpviewer/history.sqlite")); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("KPTEST_NOW"), kNow);
        return environment;
    }

private:
    QTemporaryDir dir_;
    bool copied_ = true;
};

// How many values the sample report holds.
int knownSampleValues()
{
    kp::ReportContent content;
    kp::scanReport(kptest::readAll(kptest::fixturePath(kCopy)), kptest::englishFormat(), content, 2026);
    int known = 0;
    for (const kp::KIndexPoint& point : content.points)
        known += std::isnan(point.y) ? 0 : 1;
    return known;
}

QStringList lines(const QString& out)
{
    QStringList rows = out.split(QLatin1Char('\n'));
    if (!rows.isEmpty() && rows.back().isEmpty())
        rows.removeLast();
    return rows;
}

TEST(CommandLineHistory, EveryLoadedReportIsKept)
{
    HistoryFolder folder;
    ASSERT_TRUE(folder.ok());
    const kptest::ProcessRun summary =
        kptest::runProgram(kptest::kKpviewer, {"--summary", "--offline"}, folder.path(), folder.environment());
    ASSERT_TRUE(endedWith(summary, kShown));
    EXPECT_TRUE(summary.err.isEmpty()) << summary.err.toStdString();
    const QStringList rows = kptest::storedRows(folder.history());
    EXPECT_EQ(rows.size(), knownSampleValues());
    // 2026-11-15 00:00 UTC, as the report wrote it, from a report issued 2026-12-14 02:30 UTC.
    EXPECT_EQ(rows.front(), QStringLiteral("1794700800|0.67|0.67|1|1797215400"));

    // The same copy again, as a summary and as CSV, changes nothing.
    for (const QStringList& arguments : {QStringList{"--summary", "--offline", "--json"},
                                         QStringList{"--export-csv", "--offline"}}) {
        const kptest::ProcessRun again =
            kptest::runProgram(kptest::kKpviewer, arguments, folder.path(), folder.environment());
        ASSERT_TRUE(endedWith(again, kShown));
        EXPECT_EQ(kptest::storedRows(folder.history()), rows);
    }
}

TEST(CommandLineHistory, DamagedHistoryIsMovedAsideAndTheSummaryStillShows)
{
    HistoryFolder folder;
    ASSERT_TRUE(folder.ok());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder.history()).path()));
    ASSERT_TRUE(kptest::writeAll(folder.history(), QByteArray(4096, '\x17')));
    const kptest::ProcessRun run =
        kptest::runProgram(kptest::kKpviewer, {"--summary", "--offline"}, folder.path(), folder.environment());
    ASSERT_TRUE(endedWith(run, kShown));
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Issued 14.12.26 02:30 UTC."))) << run.out.toStdString();
    EXPECT_TRUE(oneMessage(run, QStringLiteral("The history was damaged: it was moved aside to \"") +
                                    folder.history() + QStringLiteral(".damaged-")));
    EXPECT_EQ(kptest::storedRows(folder.history()).size(), knownSampleValues());
}

// The last year and all time come from the history (with what the run loaded), each value as its
// source wrote it and of its kind, in time order; the gaps between stored values are left out.
TEST(CommandLineHistory, CsvOfTheLastYearAndOfAllTime)
{
    HistoryFolder folder;
    ASSERT_TRUE(folder.ok());
    {
        kp::HistoryStore store(folder.history());
        ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
        const qint64 start = kptest::recordMoment(QDate(1932, 1, 1), 0);
        const qint64 lastWinter = kptest::recordMoment(QDate(2026, 1, 10), 3);
        ASSERT_TRUE(store
                        .merge({{start, 3.333, QStringLiteral("3.333"), kp::HistorySource::DefinitiveRecord},
                                {start + 2 * kp::kKpIntervalSeconds, 0.0, QStringLiteral("0.000"),
                                 kp::HistorySource::DefinitiveRecord},
                                {lastWinter, 2.667, QStringLiteral("2.667"), kp::HistorySource::PreliminaryRecord}},
                               lastWinter)
                        .ok);
    }
    const int known = knownSampleValues();
    const struct
    {
        const char* range;
        int rows;
        QStringList first;
    } cases[] = {
        {"all",
         3 + known,
         {"time_utc,kp,kind", "1932-01-01T00:00:00Z,3.333,record", "1932-01-01T06:00:00Z,0.000,record",
          "2026-01-10T03:00:00Z,2.667,record-preliminary", "2026-11-15T00:00:00Z,0.67,report"}},
        {"1y", 1 + known, {"time_utc,kp,kind", "2026-01-10T03:00:00Z,2.667,record-preliminary"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        const kptest::ProcessRun run =
            kptest::runProgram(kptest::kCommandLineRunner, {"--export-csv", "--offline", "--range", c.range},
                               folder.path(), folder.environment());
        ASSERT_TRUE(endedWith(run, kShown));
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        const QStringList rows = lines(run.out);
        ASSERT_EQ(rows.size(), 1 + c.rows);
        EXPECT_EQ(rows.mid(0, c.first.size()), c.first);
        EXPECT_EQ(rows.back(), QStringLiteral("2026-12-14T09:00:00Z,4.00,report"));
        for (const QString& row : rows.mid(1))
            EXPECT_FALSE(row.contains(QStringLiteral(",,"))) << row.toStdString();
    }

    // With nothing stored and nothing loaded there is nothing to show.
    HistoryFolder empty(false);
    const kptest::ProcessRun none = kptest::runProgram(
        kptest::kCommandLineRunner, {"--export-csv", "--offline", "--range", "all"}, empty.path(), empty.environment());
    EXPECT_TRUE(endedWith(none, kNothingToShow));
    EXPECT_TRUE(none.out.isEmpty()) << none.out.toStdString();
    EXPECT_TRUE(none.errLines().join(' ').contains(QStringLiteral("The history holds no value yet")))
        << none.err.toStdString();
}

class CommandLineImport : public kptest::RecordServerSuite
{
protected:
    static QProcessEnvironment importEnvironment(const HistoryFolder& folder, const char* path)
    {
        QProcessEnvironment environment = folder.environment();
        if (path)
            environment.insert(QStringLiteral("KPTEST_HISTORY_URL"), server_->url(QString::fromLatin1(path)));
        environment.insert(QStringLiteral("KPTEST_CA_FILE"), server_->certificates().caFile());
        return environment;
    }

    static qint64 knownRecordValues()
    {
        qint64 known = 0;
        for (qint64 i = 0; i < kShape.intervals; ++i)
            known += std::isnan(kptest::madeUpValue(kShape, i)) ? 0 : 1;
        return known;
    }

};

TEST_F(CommandLineImport, ImportsTheRecordOrSaysWhyNot)
{
    HistoryFolder folder(false);
    ASSERT_TRUE(folder.ok());
    const kptest::ProcessRun imported = kptest::runProgram(
        kptest::kCommandLineRunner, {"--import-history"}, folder.path(), importEnvironment(folder, "/record"));
    ASSERT_TRUE(endedWith(imported, kShown));
    const qint64 known = knownRecordValues();
    EXPECT_EQ(imported.out, QStringLiteral("Imported the Kp record since 1932: %1 intervals, %2 values added or "
                                           "replaced.\n")
                                .arg(kShape.intervals)
                                .arg(known));
    EXPECT_TRUE(imported.err.isEmpty()) << "no progress line into a pipe: " << imported.err.toStdString();
    const QStringList rows = kptest::storedRows(folder.history());
    EXPECT_EQ(rows.size(), known);
    EXPECT_TRUE(QFile::exists(QFileInfo(folder.history()).dir().filePath(QStringLiteral("Kp_ap_since_1932.txt"))));

    const struct
    {
        const char* path; // nullptr: no address
        const char* message;
    } failures[] = {
        {"/html", "The Kp record could not be imported: the server sent something that is not a Kp record: "
                  "<!DOCTYPE html>"},
        {"/status/404", "The Kp record could not be imported: the server answered 404 Not Found."},
        {nullptr, "The Kp record could not be imported: this build has no address for it."},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.path ? f.path : "no address");
        const kptest::ProcessRun failed = kptest::runProgram(
            kptest::kCommandLineRunner, {"--import-history"}, folder.path(), importEnvironment(folder, f.path));
        EXPECT_TRUE(endedWith(failed, kNothingToShow));
        EXPECT_TRUE(oneMessage(failed, QString::fromLatin1(f.message)));
        EXPECT_TRUE(failed.out.isEmpty()) << failed.out.toStdString();
        EXPECT_EQ(kptest::storedRows(folder.history()), rows);
    }
}

// On a terminal the import shows its progress on one line that it writes over, then ends it.
TEST_F(CommandLineImport, ProgressLineOnATerminal)
{
    ASSERT_TRUE(QFile::exists(kScript));
    HistoryFolder folder(false);
    ASSERT_TRUE(folder.ok());
    // script(1) runs the command on a terminal and copies what it shows to its own output.
    const kptest::ProcessRun run =
        kptest::runProgram(kScript, {"-q", "-e", "-c", kptest::kCommandLineRunner + " --import-history", "/dev/null"},
                           folder.path(), importEnvironment(folder, "/record"));
    ASSERT_TRUE(endedWith(run, kShown));
    const QString shown = run.out;
    EXPECT_TRUE(shown.contains(QStringLiteral("\rkpviewer: Downloading the Kp record: "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\rkpviewer: Downloading the Kp record: 100% (")));
    EXPECT_TRUE(
        shown.contains(QStringLiteral("\rkpviewer: Merging the Kp record into the history: 100% (20000 of 20000 "
                                      "intervals)\r\n")))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("values added or replaced.\r\n"))) << shown.toStdString();
    EXPECT_EQ(kptest::storedRows(folder.history()).size(), knownRecordValues());
}

} // namespace
