// The HTTPS download a press falls back to when the FTP exchange fails, against a real HTTPS
// server on loopback (python's http.server in an SSL context, certificates made at test time).
// Each case runs with no local copy and with an earlier one, which a failure leaves byte for byte.
#include "app/reportdownload.h"
#include "testing/pyhttpsserver.h"
#include "testing/scriptedftpserver.h"
#include "testing/testcertificates.h"
#include "tests/common/failurerecorder.h"
#include "tests/common/testsupport.h"
#include "tests/ftp/qtprinters.h"
#include "tests/viewer/viewertestsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

const QByteArray kEarlierCopy = "an earlier copy of the report\r\n";
const kp::Clock kClock = [] { return QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC); };
constexpr auto kShortLimit = 500ms;

enum class FtpFailure {
    Refused,          // nothing listens on the FTP port
    NoDataConnection, // the server never opens the data connection
};

struct HttpsCase
{
    const char* name;
    FtpFailure ftp;
    const char* path;      // on the HTTPS server; nullptr turns the HTTPS download off
    bool trustedCa = true; // false: only an unrelated CA is added
    QString reason;        // the start of the HTTPS reason; empty: the report comes over HTTPS
    std::chrono::milliseconds overall = 60s;       // the HTTPS download's overall limit
    std::chrono::milliseconds stall = kShortLimit; // and its stall limit
};

void PrintTo(const HttpsCase& c, std::ostream* out)
{
    *out << c.name;
}

const QString kDoesNotUnpack = QStringLiteral("the answer came compressed (gzip) and does not unpack: it is "
                                              "damaged, or it unpacks to far more than it holds");

const HttpsCase kCases[] = {
    {"FtpRefusedThenReport", FtpFailure::Refused, "/report", true, {}},
    {"NoDataConnectionThenReport", FtpFailure::NoDataConnection, "/report", true, {}},
    {"NotFound", FtpFailure::Refused, "/status/404", true, "the server answered 404 Not Found"},
    {"ServerError", FtpFailure::Refused, "/status/500", true,
     "the server answered 500 Internal Server Error"},
    {"RedirectsToHttpsFollowed", FtpFailure::Refused, "/redirect/2", true, {}},
    {"MoreThanThreeRedirects", FtpFailure::Refused, "/redirect/3", true, "more than 3 redirects"},
    {"RedirectToHttpRefused", FtpFailure::Refused, "/redirect-http", true,
     "refused a redirect to an address that is not https: http://127.0.0.1:"},
    {"UntrustedCertificate", FtpFailure::Refused, "/report", false, "the TLS handshake failed: "},
    {"HtmlPage", FtpFailure::Refused, "/html", true,
     "the server sent something that is not a report: <!DOCTYPE html> <html><head><title>Sign in</title>"},
    {"EmptyBody", FtpFailure::Refused, "/empty", true,
     "the server sent something that is not a report: it is empty"},
    {"BodyOverOneMiB", FtpFailure::Refused, "/big", true, "the server sent more than 1 MiB"},
    {"AnswerStalls", FtpFailure::Refused, "/stall", true, "the answer stalled: no data for 500 ms"},
    // A byte every 100 ms never stalls (not even on a busy machine); the overall limit ends it.
    {"AnswerTrickles", FtpFailure::Refused, "/trickle", true, "the download took longer than 1 s in all", 1s,
     5s},
    // Bodies sent compressed that do not unpack: say so, not Qt's bare "Decompression failed: ".
    // Unpacking the bomb until Qt refuses it takes a while on a busy machine: no stall then.
    {"DamagedGzipBody", FtpFailure::Refused, "/gzip-broken", true, kDoesNotUnpack},
    {"GzipBomb", FtpFailure::Refused, "/gzip-bomb", true, kDoesNotUnpack, 60s, 10s},
    {"HttpsOff", FtpFailure::Refused, nullptr, true, {}},
};

QByteArray sampleReport()
{
    return kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt")));
}

class HttpsFallback : public ::testing::TestWithParam<HttpsCase>
{
public:
    static void SetUpTestSuite()
    {
        certificates_ = new kptest::TestCertificates;
        server_ = new kptest::PyHttpsServer;
        if (certificates_->ok())
            started_ = server_->start(certificates_->serverCertificate(), certificates_->serverKey(),
                                      kptest::fixturePath(QStringLiteral("DGD.txt")));
    }
    static void TearDownTestSuite()
    {
        delete server_;
        delete certificates_;
        server_ = nullptr;
        certificates_ = nullptr;
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(certificates_->ok()) << certificates_->log().toStdString();
        ASSERT_TRUE(started_) << server_->log().toStdString();
    }

    static kptest::TestCertificates* certificates_;
    static kptest::PyHttpsServer* server_;
    static bool started_;
};

kptest::TestCertificates* HttpsFallback::certificates_ = nullptr;
kptest::PyHttpsServer* HttpsFallback::server_ = nullptr;
bool HttpsFallback::started_ = false;

TEST_P(HttpsFallback, OnlyAReportReplacesTheCopy)
{
    const HttpsCase& c = GetParam();
    for (const std::optional<QByteArray>& initial :
         {std::optional<QByteArray>(), std::optional(kEarlierCopy)}) {
        SCOPED_TRACE(initial ? "with an earlier copy" : "with no local copy");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString local = dir.filePath(QStringLiteral("DGD.txt"));
        if (initial) {
            ASSERT_TRUE(kptest::writeAll(local, *initial));
        }

        std::unique_ptr<kptest::ScriptedFtpServer> ftp;
        kp::DownloadSource source;
        source.ftp.host = QStringLiteral("127.0.0.1");
        source.ftp.remoteDir = QStringLiteral("pub/latest/");
        source.ftp.remoteName = QStringLiteral("DGD.txt");
        source.ftp.password = "@";
        source.ftp.limits = {5s, 5s, 5s, 5s};
        if (c.ftp == FtpFailure::Refused) {
            source.ftp.port = kptest::closedLoopbackPort();
        } else {
            kptest::FtpScript script;
            script.dataOpen = kptest::DataOpen::Never;
            script.payload = sampleReport();
            ftp = std::make_unique<kptest::ScriptedFtpServer>(script);
            source.ftp.port = ftp->port();
            source.ftp.limits.dataConnection = kShortLimit;
        }
        source.https.url = c.path ? server_->url(QString::fromLatin1(c.path)) : QString();
        source.https.extraCaCertificates = c.trustedCa ? certificates_->ca() : certificates_->otherCa();
        source.https.connect = 5s;
        source.https.stall = c.stall;
        source.https.overall = c.overall;

        const kp::FetchOutcome outcome = kp::downloadReport(source, local, kClock);
        if (ftp)
            ftp->finish();

        ASSERT_EQ(outcome.attempts.size(), c.path ? 2u : 1u);
        const QString& ftpReason = outcome.attempts.front().reason;
        EXPECT_EQ(outcome.attempts.front().way, QStringLiteral("FTP"));
        EXPECT_TRUE(ftpReason.startsWith(c.ftp == FtpFailure::Refused
                                             ? QStringLiteral("could not connect to 127.0.0.1:")
                                             : QStringLiteral("no data connection from the server")))
            << ftpReason.toStdString();
        const QString httpsReason = c.path ? outcome.attempts.back().reason : QString();
        const bool reportExpected = c.path && c.reason.isEmpty();
        EXPECT_EQ(outcome.ok(), reportExpected) << httpsReason.toStdString();
        if (reportExpected) {
            EXPECT_EQ(outcome.attempts.back().way, QStringLiteral("HTTPS"));
            EXPECT_TRUE(kptest::readAll(local) == sampleReport());
        } else {
            EXPECT_TRUE(httpsReason.startsWith(c.reason)) << httpsReason.toStdString();
            EXPECT_EQ(QFileInfo::exists(local), initial.has_value());
            if (initial) {
                EXPECT_TRUE(kptest::readAll(local) == *initial) << "the earlier copy changed";
            }
        }
        // No temporary file stays beside the copy.
        const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        EXPECT_EQ(entries, QFileInfo::exists(local) ? QStringList{QStringLiteral("DGD.txt")} : QStringList{});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpsFallback, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A cancel request ends the HTTPS download while the answer stalls, long before the stall limit
// (the fixed 60 s): the bound after the cancel is loose enough for a slow sanitizer build.
TEST_F(HttpsFallback, CancelEndsAStalledAnswer)
{
    constexpr auto kCancelAfter = 300ms;
    constexpr qint64 kReturnWithinMs = 10000;
    static_assert(kReturnWithinMs < std::chrono::milliseconds(kp::kHttpsStallLimit).count());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    kp::DownloadSource source;
    source.https.url = server_->url(QStringLiteral("/stall"));
    source.https.extraCaCertificates = certificates_->ca();
    const QString local = dir.filePath(QStringLiteral("DGD.txt"));
    ASSERT_TRUE(kptest::writeAll(local, kEarlierCopy));
    kp::CancelToken cancel;

    QElapsedTimer sinceCancel;
    std::thread canceller([&] {
        std::this_thread::sleep_for(kCancelAfter);
        sinceCancel.start();
        cancel.cancel();
    });
    const kp::FetchOutcome outcome = kp::downloadReport(source, local, kClock, &cancel);
    canceller.join();
    const qint64 elapsed = sinceCancel.elapsed();

    ASSERT_EQ(outcome.attempts.size(), 1u);
    EXPECT_EQ(outcome.attempts.front().reason, kp::cancelledReason());
    EXPECT_LT(elapsed, kReturnWithinMs);
    EXPECT_TRUE(kptest::readAll(local) == kEarlierCopy);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("DGD.txt")});
}

// The window with the FTP server down and the report over HTTPS: the chart and the day list fill
// and the notice says, quietly, how the report came.
TEST_F(HttpsFallback, WindowShowsTheReportThatCameOverHttps)
{
    QStringList failures;
    kptest::FailureRecorder recorder(failures);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ViewerSettings settings = kptest::viewerSettings(dir.filePath(QStringLiteral("DGD.txt")));
    settings.source.https.url = server_->url(QStringLiteral("/report"));
    settings.source.https.extraCaCertificates = certificates_->ca();
    TForm1 form(settings);
    form.show();

    ASSERT_TRUE(kptest::pressAndWait(form));

    kp::ReportContent expected;
    kp::scanReport(sampleReport(), settings.formatSettings, expected, kp::currentYear(kClock));
    ASSERT_GT(expected.points.size(), 0u);
    EXPECT_EQ(form.Series1->count(), int(expected.points.size()));
    EXPECT_EQ(form.Memo1->toPlainText(), expected.dayLines.join(QLatin1Char('\n')));
    EXPECT_TRUE(
        form.notice().startsWith(QStringLiteral("Loaded over HTTPS: the FTP download failed: could not "
                                                "connect to 127.0.0.1:")))
        << form.notice().toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
    EXPECT_TRUE(form.Button1->isEnabled());
}

} // namespace
