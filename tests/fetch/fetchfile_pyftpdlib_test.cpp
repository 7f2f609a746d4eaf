// FetchFile against a real FTP server: Debian's pyftpdlib on loopback, serving the sample report
// as pub/latest/DGD.txt. pyftpdlib opens the data connection as soon as it accepts "PORT".
#include "testing/pyftpserver.h"
#include "tests/common/testsupport.h"
#include "tests/ftp/qtprinters.h"
#include "app/reportdownload.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

constexpr kp::FtpLimits kTestLimits{10s, 10s, 10s, 10s};

const QString kHost = QStringLiteral("127.0.0.1");

class FetchFileFromPyftpdlib : public ::testing::Test
{
protected:
    // One server for the suite, serving the sample report as pub/latest/DGD.txt.
    static void SetUpTestSuite()
    {
        report_ = kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt")));
        server_ = std::make_unique<kptest::PyFtpServer>();
        started_ = server_->put(QStringLiteral("pub/latest/DGD.txt"), report_) && server_->start();
    }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override
    {
        ASSERT_FALSE(report_.isEmpty());
        ASSERT_TRUE(started_) << server_->log().toStdString();
    }

    kp::FetchResult fetch(const QString& remoteDir, const QString& remoteName)
    {
        return FetchFile(kHost, remoteDir, remoteName, localPath(),
                         kp::FetchSettings{server_->port(), "@", kTestLimits});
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
