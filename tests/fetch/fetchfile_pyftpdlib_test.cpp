// FetchFile against a real FTP server: Debian's pyftpdlib on loopback, serving the sample report
// as pub/latest/DGD.txt, and beside it reports that must never replace a copy (dated after now,
// cut in the middle of a line, cut at a line end). pyftpdlib opens the data connection as soon as
// it accepts "PORT".
#include "app/fetchfile.h"
#include "testing/pyftpserver.h"
#include "tests/common/reportlines.h"
#include "tests/common/testsupport.h"
#include "tests/ftp/qtprinters.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

constexpr kp::FtpLimits kTestLimits{10s, 10s, 10s, 10s};

const QString kHost = QStringLiteral("127.0.0.1");

// A small whole report issued 14.12.2026 18:30 UTC, its last value "1.67", as NOAA's lines end.
const QByteArray kSmall = kptest::reportOf(
    {":Product: Daily Geomagnetic Data          DGD.txt", ":Issued: 1830 UT 14 Dec 2026", "#",
     kptest::kMarkerLine, kptest::dataLine("2026 12 13", "1.00 2.00 1.33 2.00 1.00 2.00 1.67 2.00"),
     kptest::dataLine("2026 12 14", "2.00 3.00 2.33 3.00 4.00 5.33 6.00 1.67")});
// When the downloads of these run.
const QDateTime kNow(QDate(2026, 12, 14), QTime(21, 0), Qt::UTC);

struct RefusedReport
{
    const char* file;
    QByteArray bytes;
    QString reason;
};

const std::vector<RefusedReport>& refusedReports()
{
    static const std::vector<RefusedReport> reports = {
        {"ahead.txt", QByteArray(kSmall).replace("14 Dec 2026", "15 Dec 9999"),
         QStringLiteral("the report's issue time, 15.12.9999 18:30 UTC, lies more than a day after now")},
        {"cut-mid-line.txt", kSmall.first(kSmall.lastIndexOf("1.67") + 2),
         QStringLiteral(
             "line 6 of the report is cut or damaged: its planetary K value from 21:00 UTC is neither a "
             "K value nor the mark of a missing one")},
        {"cut-at-line-end.txt", kSmall.first(kSmall.indexOf("\r\n2026 12 14") + 2),
         QStringLiteral("the report ends on 13.12.2026, not on its issue day 14.12.2026")},
    };
    return reports;
}

class FetchFileFromPyftpdlib : public ::testing::Test
{
protected:
    // One server for the suite, serving the sample report as pub/latest/DGD.txt.
    static void SetUpTestSuite()
    {
        report_ = kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt")));
        server_ = std::make_unique<kptest::PyFtpServer>();
        started_ = server_->put(QStringLiteral("pub/latest/DGD.txt"), report_) &&
                   server_->put(QStringLiteral("pub/latest/small.txt"), kSmall);
        for (const RefusedReport& refused : refusedReports())
            started_ = started_ && server_->put(QStringLiteral("pub/latest/") + QLatin1String(refused.file),
                                                refused.bytes);
        started_ = started_ && server_->start();
    }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override
    {
        ASSERT_FALSE(report_.isEmpty());
        ASSERT_TRUE(started_) << server_->log().toStdString();
    }

    kp::FetchResult fetch(const QString& remoteDir, const QString& remoteName,
                          const kp::Clock& clock = kp::systemClock())
    {
        kp::FetchSettings settings{server_->port(), "@", kTestLimits};
        settings.clock = clock;
        return FetchFile(kHost, remoteDir, remoteName, localPath(), settings);
    }
    QString localPath() const { return local_.filePath(QStringLiteral("DGD.txt")); }

    static std::unique_ptr<kptest::PyFtpServer> server_;
    static QByteArray report_;
    static bool started_;
    QTemporaryDir local_;
};

std::unique_ptr<kptest::PyFtpServer> FetchFileFromPyftpdlib::server_;
QByteArray FetchFileFromPyftpdlib::report_;
bool FetchFileFromPyftpdlib::started_ = false;

TEST_F(FetchFileFromPyftpdlib, DownloadArrivesCompleteWithCrLfLineEnds)
{
    const kp::FetchResult result = fetch(QStringLiteral("pub/latest/"), QStringLiteral("DGD.txt"));

    ASSERT_TRUE(result.ok) << result.reason.toStdString() << "\n" << server_->log().toStdString();
    const QByteArray received = kptest::readAll(localPath());
    EXPECT_EQ(received, report_);
    EXPECT_EQ(received.count('\n'), received.count("\r\n"));
    EXPECT_GT(received.count("\r\n"), 10);
}

TEST_F(FetchFileFromPyftpdlib, TwoCallsInARowBothDownload)
{
    for (int call = 0; call < 2; ++call) {
        ASSERT_TRUE(kptest::writeAll(localPath(), "stale\r\n"));
        const kp::FetchResult result = fetch(QStringLiteral("pub/latest/"), QStringLiteral("DGD.txt"));
        EXPECT_TRUE(result.ok) << result.reason.toStdString();
        EXPECT_EQ(kptest::readAll(localPath()), report_);
    }
}

TEST_F(FetchFileFromPyftpdlib, MissingDirectoryLeavesTheEarlierCopy)
{
    ASSERT_TRUE(kptest::writeAll(localPath(), "earlier\r\n"));
    const kp::FetchResult result = fetch(QStringLiteral("pub/missing/"), QStringLiteral("DGD.txt"));

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.reason.startsWith(QStringLiteral("the server refused \"CWD pub/missing/\": 550 ")))
        << result.reason.toStdString();
    EXPECT_EQ(kptest::readAll(localPath()), "earlier\r\n");
}

// A report dated after now, or cut in the middle of a line or at a line end, as a server that
// closed early leaves it, never replaces the copy: the earlier one stays byte for byte, and the
// reason says why. The whole report they come from does replace it.
TEST_F(FetchFileFromPyftpdlib, OnlyAWholeReportReplacesTheCopy)
{
    const kp::Clock clock = [] { return kNow; };
    for (const RefusedReport& refused : refusedReports()) {
        SCOPED_TRACE(refused.file);
        ASSERT_TRUE(kptest::writeAll(localPath(), report_));
        const kp::FetchResult result =
            fetch(QStringLiteral("pub/latest/"), QLatin1String(refused.file), clock);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, refused.reason);
        EXPECT_EQ(kptest::readAll(localPath()), report_);
        EXPECT_EQ(QDir(local_.path()).entryList(QDir::Files), QStringList{QStringLiteral("DGD.txt")});
    }
    const kp::FetchResult whole = fetch(QStringLiteral("pub/latest/"), QStringLiteral("small.txt"), clock);
    EXPECT_TRUE(whole.ok) << whole.reason.toStdString();
    EXPECT_EQ(kptest::readAll(localPath()), kSmall);
}

TEST_F(FetchFileFromPyftpdlib, MissingFileLeavesNoLocalFile)
{
    const kp::FetchResult result = fetch(QStringLiteral("pub/latest/"), QStringLiteral("NONE.txt"));

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.reason.startsWith(QStringLiteral("the server refused \"RETR NONE.txt\": 550 ")))
        << result.reason.toStdString();
    EXPECT_FALSE(QFileInfo::exists(localPath()));
    EXPECT_TRUE(QDir(local_.path()).isEmpty());
}

} // namespace
