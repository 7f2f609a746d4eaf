// kpviewer's command line as a separate process with no display, downloading from loopback
// servers: a real FTP server (pyftpdlib) and a real HTTPS server (python's http.server with a CA
// made at test time). The real program's source is a build setting, so these runs use the same
// command line built with its source and a fixed clock from the environment
// (tests/app/commandlinerunner.cpp). Each case: which servers serve what, the copy before, the
// options, then the exit status, standard output, the one message on standard error, the copy after.
#include "testing/pyftpserver.h"
#include "testing/pyhttpsserver.h"
#include "testing/testcertificates.h"
#include "testing/testfiles.h"
#include "tests/app/commandlineprocess.h"
#include "tests/common/smallfilesystem.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using kptest::endedWith;

const QString kCopy = QStringLiteral("DGD.txt");
const QString kRemote = QStringLiteral("pub/latest/DGD.txt");
const QByteArray kNotAReport = "not a report\r\n";
// A body that is no report, with a terminal's escape sequences (set the title, clear the screen,
// the one-byte CSI U+009B written in UTF-8: \302\233), a direction override (U+202E: \342\200\256)
// and markup.
const QByteArray kHostileBody = "\x1b]0;owned\x07<b>bold</b>\x1b[2J\302\2332J \342\200\256txet\r\n";
// When the earlier copies were written: the message names it.
const QDateTime kCopyWritten(QDate(2026, 12, 14), QTime(10, 5), Qt::UTC);
const char* const kDecimalLine =
    "Issued 14.12.26 02:30 UTC. Latest Kp 4o at 14.12.26 09:00 UTC. Level: active.\n";

enum class Ftp {
    None,             // no FTP way
    Serves,           // pyftpdlib serves the fixture as pub/latest/DGD.txt
    ServesNotAReport, // pyftpdlib serves a file that is no report
    Refused,          // nothing listens on the FTP port
    ServesHostile,    // pyftpdlib serves kHostileBody
};

const char* const kNow = "2026-12-14T12:00:00Z";

// A case names what differs from the defaults: no servers, no copy, the summary at kNow, exit 0
// with one line on standard output and nothing on standard error.
struct DownloadCase
{
    const char* name;
    Ftp ftp = Ftp::None;
    const char* ftpFixture = nullptr; // for Ftp::Serves
    // A path on the HTTPS server (which serves DGD.txt as /report); nullptr: no HTTPS way.
    const char* httpsPath = nullptr;
    const char* copy = nullptr; // the fixture the earlier copy is; nullptr: no copy
    QStringList arguments = {"--summary"};
    const char* now = kNow;
    int status = 0;
    const char* out = "";            // standard output starts with this (all of it for a summary)...
    int outLines = 1;                // ...and has this many lines
    const char* jsonClass = nullptr; // with --json: the class, and then
    const char* jsonText = nullptr;
    int jsonPercentage = 0;
    const char* message = nullptr;   // the pattern of the one line on standard error; nullptr: nothing there
    const char* copyAfter = nullptr; // the fixture the copy then is; nullptr: there is none
    // A path on the forecast's HTTPS server (which serves forecast.txt as /report); nullptr: no
    // forecast address.
    const char* forecastPath = nullptr;
    const char* forecastCopy = nullptr;  // the fixture the kept forecast is; nullptr: none
    const char* outHas = nullptr;        // a part of standard output
    const char* forecastAfter = nullptr; // the fixture the kept forecast then is; nullptr: none
};

void PrintTo(const DownloadCase& c, std::ostream* out)
{
    *out << c.name;
}

const char* const kBothFailedWithCopy =
    "kpviewer: The download failed: could not connect to 127\\.0\\.0\\.1:\\d+: [^.]*\\. "
    "Over HTTPS it failed too: the server answered 404 Not Found\\. "
    "Showing the copy of DGD\\.txt from 14\\.12\\.26 10:05 UTC\\.";
const char* const kBothFailedWithoutCopy =
    "kpviewer: The download failed: could not connect to 127\\.0\\.0\\.1:\\d+: [^.]*\\. "
    "Over HTTPS it failed too: the server answered 404 Not Found\\. There is no earlier copy of DGD\\.txt\\.";
const char* const kNotAReportEither =
    "kpviewer: The download failed: the server sent something that is not a report: not a report\\. "
    "Over HTTPS it failed too: the server sent something that is not a report: <!DOCTYPE html> .*\\. "
    "Showing the copy of DGD\\.txt from 14\\.12\\.26 10:05 UTC\\.";

const char* const kForecastLine =
    "Issued 14.12.26 02:30 UTC. Latest Kp 4o at 14.12.26 09:00 UTC. Level: active. "
    "Forecast: up to Kp 6- (G2 moderate storm) on 16.12.26.\n";
const char* const kForecastPart = "Forecast: up to Kp 6- (G2 moderate storm) on 16.12.26";
// The forecast overlaps the report's last day: a gap where the report has measured, its values
// after the last measured one; at each moment the forecast's row comes before the report's.
const char* const kForecastRows = "2026-12-14T09:00:00Z,,forecast\n2026-12-14T09:00:00Z,4.00,report\n"
                                  "2026-12-14T12:00:00Z,2.67,forecast\n2026-12-14T12:00:00Z,,report\n";

const DownloadCase kCases[] = {
    // Downloads, and what a failed one leaves.
    {.name = "FtpBringsTheReport",
     .ftp = Ftp::Serves,
     .ftpFixture = "DGD.txt",
     .out = kDecimalLine,
     .copyAfter = "DGD.txt"},
    {.name = "FtpReplacesTheCopy",
     .ftp = Ftp::Serves,
     .ftpFixture = "DGD-integer-kp.txt",
     .copy = "DGD.txt",
     .arguments = {"--summary", "--json"},
     .now = "2021-06-30T18:00:00Z",
     .out = "{",
     .jsonClass = "active",
     .jsonText = "Kp 4o",
     .jsonPercentage = 44,
     .copyAfter = "DGD-integer-kp.txt"},
    {.name = "CsvOverFtp",
     .ftp = Ftp::Serves,
     .ftpFixture = "DGD-integer-kp.txt",
     .arguments = {"--export-csv"},
     .out = "time_utc,kp,kind\n2021-06-01T00:00:00Z,7,report\n2021-06-01T03:00:00Z,5,report\n",
     .outLines = 241,
     .copyAfter = "DGD-integer-kp.txt"},
    {.name = "HttpsAfterFtpRefused",
     .ftp = Ftp::Refused,
     .httpsPath = "/report",
     .copy = "DGD-integer-kp.txt",
     .out = kDecimalLine,
     .copyAfter = "DGD.txt"},
    {.name = "NeitherBringsAReportCopyKept",
     .ftp = Ftp::ServesNotAReport,
     .httpsPath = "/html",
     .copy = "DGD.txt",
     .out = kDecimalLine,
     .message = kNotAReportEither,
     .copyAfter = "DGD.txt"},
    {.name = "RefusedBodyShownWithItsControlsEscaped",
     .ftp = Ftp::ServesHostile,
     .copy = "DGD.txt",
     .out = kDecimalLine,
     .message = "kpviewer: The download failed: the server sent something that is not a report: "
                "\\\\x1b\\]0;owned\\\\x07<b>bold</b>\\\\x1b\\[2J\\\\x9b2J \\\\u202etxet\\. "
                "Showing the copy of DGD\\.txt from 14\\.12\\.26 10:05 UTC\\.",
     .copyAfter = "DGD.txt"},
    {.name = "BothFailCopyAsJson",
     .ftp = Ftp::Refused,
     .httpsPath = "/status/404",
     .copy = "DGD-integer-kp.txt",
     .arguments = {"--summary", "--json"},
     .out = "{",
     .jsonClass = "stale",
     .jsonText = "Kp 4o",
     .jsonPercentage = 44,
     .message = kBothFailedWithCopy,
     .copyAfter = "DGD-integer-kp.txt"},
    {.name = "BothFailCopyAsCsv",
     .ftp = Ftp::Refused,
     .httpsPath = "/status/404",
     .copy = "DGD.txt",
     .arguments = {"--export-csv"},
     .out = "time_utc,kp,kind\n2026-11-15T00:00:00Z,0.67,report\n",
     .outLines = 241,
     .message = kBothFailedWithCopy,
     .copyAfter = "DGD.txt"},
    {.name = "BothFailNoCopy",
     .ftp = Ftp::Refused,
     .httpsPath = "/status/404",
     .status = 1,
     .outLines = 0,
     .message = kBothFailedWithoutCopy},
    {.name = "BothFailNoCopyAsJson",
     .ftp = Ftp::Refused,
     .httpsPath = "/status/404",
     .arguments = {"--summary", "--json"},
     .status = 1,
     .out = "{",
     .jsonClass = "error",
     .jsonText = "Kp ?",
     .jsonPercentage = 0,
     .message = kBothFailedWithoutCopy},
    {.name = "OfflineTouchesNoServer",
     .ftp = Ftp::Serves,
     .ftpFixture = "DGD-integer-kp.txt",
     .httpsPath = "/report",
     .copy = "DGD.txt",
     .arguments = {"--summary", "--offline"},
     .out = kDecimalLine,
     .copyAfter = "DGD.txt"},
    // The summary and the status bar's class at fixed moments: fresh, and stale.
    {.name = "StaleDecimalReport",
     .copy = "DGD.txt",
     .arguments = {"--summary", "--offline"},
     .now = "2026-12-16T13:00:00Z", // the value's interval ended at 12:00 two days before
     .out = "Issued 14.12.26 02:30 UTC. Latest Kp 4o at 14.12.26 09:00 UTC. Level: active. "
            "The newest value is 2 days old.\n",
     .copyAfter = "DGD.txt"},
    {.name = "StaleDecimalReportAsJson",
     .copy = "DGD.txt",
     .arguments = {"--summary", "--offline", "--json"},
     .now = "2026-12-14T18:00:01Z", // a second past six hours after the interval's end
     .out = "{",
     .jsonClass = "stale",
     .jsonText = "Kp 4o",
     .jsonPercentage = 44,
     .copyAfter = "DGD.txt"},
    {.name = "FreshIntegerReport",
     .copy = "DGD-integer-kp.txt",
     .arguments = {"--summary", "--offline"},
     .now = "2021-06-30T21:00:00Z",
     .out = "Issued 30.06.21 02:30 UTC. Latest Kp 4o at 30.06.21 15:00 UTC. Level: active.\n",
     .copyAfter = "DGD-integer-kp.txt"},
    // The forecast after the report: in the summary, the JSON tooltip and the CSV; kept beside the
    // report's copy; a failed one leaves the kept one (shown while it looks ahead) and says why.
    {.name = "SummaryWithTheForecast",
     .httpsPath = "/report",
     .out = kForecastLine,
     .copyAfter = "DGD.txt",
     .forecastPath = "/report",
     .forecastAfter = "forecast.txt"},
    {.name = "JsonTooltipWithTheForecast",
     .httpsPath = "/report",
     .arguments = {"--summary", "--json"},
     .out = "{",
     .jsonClass = "active",
     .jsonText = "Kp 4o",
     .jsonPercentage = 44,
     .copyAfter = "DGD.txt",
     .forecastPath = "/report",
     .outHas = kForecastPart,
     .forecastAfter = "forecast.txt"},
    {.name = "CsvWithTheForecastsRows",
     .httpsPath = "/report",
     .arguments = {"--export-csv"},
     .out = "time_utc,kp,kind\n2026-11-15T00:00:00Z,0.67,report\n",
     .outLines = 1 + 240 + 24,
     .copyAfter = "DGD.txt",
     .forecastPath = "/report",
     .outHas = kForecastRows,
     .forecastAfter = "forecast.txt"},
    {.name = "ForecastNotFoundTheKeptOneShown",
     .httpsPath = "/report",
     .out = kForecastLine,
     .message = "kpviewer: The forecast download failed: the server answered 404 Not Found\\. "
                "Showing the forecast issued 13\\.12\\.26 22:05 UTC\\.",
     .copyAfter = "DGD.txt",
     .forecastPath = "/status/404",
     .forecastCopy = "forecast.txt",
     .forecastAfter = "forecast.txt"},
    {.name = "NoForecastButAPageNoneKept",
     .httpsPath = "/report",
     .out = kDecimalLine,
     .message = "kpviewer: The forecast download failed: the server sent something that is not a forecast: "
                "<!DOCTYPE html> .* There is no kept forecast\\.",
     .copyAfter = "DGD.txt",
     .forecastPath = "/html"},
    {.name = "OfflineReadsTheKeptForecastAndFetchesNone",
     .copy = "DGD.txt",
     .arguments = {"--summary", "--offline"},
     .out = kForecastLine,
     .copyAfter = "DGD.txt",
     .forecastPath = "/status/404",
     .forecastCopy = "forecast.txt",
     .forecastAfter = "forecast.txt"},
    {.name = "StaleIntegerReport",
     .copy = "DGD-integer-kp.txt",
     .arguments = {"--summary", "--offline"},
     .out = "Issued 30.06.21 02:30 UTC. Latest Kp 4o at 30.06.21 15:00 UTC. Level: active. "
            "The newest value is 1992 days old.\n",
     .copyAfter = "DGD-integer-kp.txt"},
};

class CommandLineDownload : public ::testing::TestWithParam<DownloadCase>
{
public:
    static void SetUpTestSuite()
    {
        certificates_ = new kptest::TestCertificates;
        https_ = new kptest::PyHttpsServer;
        forecastHttps_ = new kptest::PyHttpsServer;
        caFolder_ = new QTemporaryDir;
        if (!certificates_->ok() || !caFolder_->isValid())
            return;
        QByteArray pem;
        for (const QSslCertificate& certificate : certificates_->ca())
            pem += certificate.toPem();
        httpsStarted_ = kptest::writeAll(caFile(), pem) &&
                        https_->start(certificates_->serverCertificate(), certificates_->serverKey(),
                                      kptest::fixturePath(QStringLiteral("DGD.txt"))) &&
                        forecastHttps_->start(certificates_->serverCertificate(), certificates_->serverKey(),
                                              kptest::fixturePath(QStringLiteral("forecast.txt")));
    }
    static void TearDownTestSuite()
    {
        delete forecastHttps_;
        forecastHttps_ = nullptr;
        delete https_;
        delete certificates_;
        delete caFolder_;
        https_ = nullptr;
        certificates_ = nullptr;
        caFolder_ = nullptr;
    }

protected:
    static QString caFile() { return caFolder_->filePath(QStringLiteral("ca.pem")); }

    static kptest::TestCertificates* certificates_;
    static kptest::PyHttpsServer* https_;
    static kptest::PyHttpsServer* forecastHttps_;
    static QTemporaryDir* caFolder_;
    static bool httpsStarted_;
};

kptest::TestCertificates* CommandLineDownload::certificates_ = nullptr;
kptest::PyHttpsServer* CommandLineDownload::https_ = nullptr;
kptest::PyHttpsServer* CommandLineDownload::forecastHttps_ = nullptr;
QTemporaryDir* CommandLineDownload::caFolder_ = nullptr;
bool CommandLineDownload::httpsStarted_ = false;

QByteArray fixture(const char* name)
{
    return kptest::readAll(kptest::fixturePath(QString::fromLatin1(name)));
}

TEST_P(CommandLineDownload, ShowsWhatCameOrTheCopy)
{
    const DownloadCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(kCopy);
    if (c.copy) {
        ASSERT_TRUE(kptest::writeAll(copy, fixture(c.copy)));
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::Append) &&
                    file.setFileTime(kCopyWritten, QFileDevice::FileModificationTime));
    }

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("KPTEST_NOW"), QString::fromLatin1(c.now));
    kptest::PyFtpServer ftp;
    if (c.ftp == Ftp::Serves || c.ftp == Ftp::ServesNotAReport || c.ftp == Ftp::ServesHostile) {
        ASSERT_TRUE(ftp.put(kRemote, c.ftp == Ftp::Serves          ? fixture(c.ftpFixture)
                                     : c.ftp == Ftp::ServesHostile ? kHostileBody
                                                                   : kNotAReport));
        ASSERT_TRUE(ftp.start()) << ftp.log().toStdString();
        environment.insert(QStringLiteral("KPTEST_FTP_PORT"), QString::number(ftp.port()));
    } else if (c.ftp == Ftp::Refused) {
        environment.insert(QStringLiteral("KPTEST_FTP_PORT"), QString::number(kptest::closedLoopbackPort()));
    }
    if (c.httpsPath) {
        ASSERT_TRUE(certificates_->ok()) << certificates_->log().toStdString();
        ASSERT_TRUE(httpsStarted_) << https_->log().toStdString();
        environment.insert(QStringLiteral("KPTEST_HTTPS_URL"), https_->url(QString::fromLatin1(c.httpsPath)));
        environment.insert(QStringLiteral("KPTEST_CA_FILE"), caFile());
    }
    const QString forecast = folder.filePath(QStringLiteral("forecast.txt"));
    if (c.forecastCopy) {
        ASSERT_TRUE(kptest::writeAll(forecast, fixture(c.forecastCopy)));
    }
    if (c.forecastPath) {
        ASSERT_TRUE(httpsStarted_) << forecastHttps_->log().toStdString();
        environment.insert(QStringLiteral("KPTEST_FORECAST_URL"),
                           forecastHttps_->url(QString::fromLatin1(c.forecastPath)));
        environment.insert(QStringLiteral("KPTEST_CA_FILE"), caFile());
    }

    const kptest::ProcessRun run =
        kptest::runProgram(kptest::kCommandLineRunner, c.arguments, folder.path(), environment);

    ASSERT_TRUE(endedWith(run, c.status));
    const QString outStart = QString::fromLatin1(c.out);
    EXPECT_EQ(run.out.left(outStart.size()), outStart) << run.out.toStdString();
    EXPECT_EQ(run.out.count(QLatin1Char('\n')), c.outLines) << run.out.toStdString();
    if (c.outHas) {
        EXPECT_TRUE(run.out.contains(QLatin1String(c.outHas))) << run.out.toStdString();
    }
    if (c.jsonClass) {
        QJsonParseError error;
        const QJsonObject status = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
        EXPECT_EQ(status.value("class").toString(), QLatin1String(c.jsonClass));
        EXPECT_EQ(status.value("text").toString(), QLatin1String(c.jsonText));
        EXPECT_EQ(status.value("percentage").toInt(-1), c.jsonPercentage);
        EXPECT_FALSE(status.value("tooltip").toString().isEmpty());
    }
    if (c.message) {
        ASSERT_EQ(run.errLines().size(), 1) << run.err.toStdString();
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(c.message)))
                        .match(run.errLines().front())
                        .hasMatch())
            << run.err.toStdString();
    } else {
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    QStringList entries = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (c.forecastAfter) {
        EXPECT_TRUE(entries.removeOne(QStringLiteral("forecast.txt")));
        EXPECT_TRUE(kptest::readAll(forecast) == fixture(c.forecastAfter))
            << "the kept forecast is not " << c.forecastAfter;
    }
    if (c.copyAfter) {
        EXPECT_EQ(entries, QStringList{kCopy}) << "nothing but the copies is left";
        EXPECT_TRUE(kptest::readAll(copy) == fixture(c.copyAfter)) << "the copy is not " << c.copyAfter;
    } else {
        EXPECT_TRUE(entries.isEmpty()) << entries.join(' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineDownload, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The working folder on a full file system (a small tmpfs in a mount namespace of its own): the
// servers bring a good report and a good forecast, neither can be written, and both earlier copies
// stay byte for byte; the system's reason is said for each, and the earlier copies are shown, as
// after any failed download.
class CommandLineOnAFullDisk : public CommandLineDownload
{
};

// Room for the two copies and the filler.
constexpr qint64 kFileSystemSize = 256 * 1024;

TEST_F(CommandLineOnAFullDisk, KeepsTheCopiesAndSaysWhy)
{
    KPTEST_ON_SMALL_FILE_SYSTEM(disk, kFileSystemSize);
    ASSERT_TRUE(httpsStarted_) << https_->log().toStdString();
    const QString copy = QDir(disk.path()).filePath(kCopy);
    const QString forecast = QDir(disk.path()).filePath(QStringLiteral("forecast.txt"));
    ASSERT_TRUE(kptest::writeAll(copy, fixture("DGD-integer-kp.txt")));
    ASSERT_TRUE(kptest::writeAll(forecast, fixture("forecast-whole.txt")));
    ASSERT_TRUE(disk.fill()) << disk.failure().toStdString();

    QProcessEnvironment environment;
    // The servers' report and forecast are current at this moment: either would replace its copy.
    environment.insert(QStringLiteral("KPTEST_NOW"), QString::fromLatin1(kNow));
    environment.insert(QStringLiteral("KPTEST_HTTPS_URL"), https_->url(QStringLiteral("/report")));
    environment.insert(QStringLiteral("KPTEST_FORECAST_URL"), forecastHttps_->url(QStringLiteral("/report")));
    environment.insert(QStringLiteral("KPTEST_CA_FILE"), caFile());
    const kptest::ProcessRun run = kptest::runProgram(
        kptest::kCommandLineRunner, {QStringLiteral("--summary")}, disk.path(), environment);

    // The earlier report is shown.
    ASSERT_TRUE(endedWith(run, 0));
    EXPECT_TRUE(
        run.out.startsWith(QLatin1String("Issued 30.06.21 02:30 UTC. Latest Kp 4o at 30.06.21 15:00 UTC.")))
        << run.out.toStdString();
    EXPECT_EQ(run.out.count(QLatin1Char('\n')), 1) << run.out.toStdString();
    const QStringList messages = run.errLines();
    ASSERT_EQ(messages.size(), 2) << run.err.toStdString();
    EXPECT_TRUE(
        QRegularExpression(QRegularExpression::anchoredPattern(
                               "kpviewer: The download failed: could not write \"DGD\\.txt\": No space left "
                               "on device\\. Showing the copy of DGD\\.txt from .* UTC\\."))
            .match(messages[0])
            .hasMatch())
        << messages[0].toStdString();
    EXPECT_TRUE(QRegularExpression(
                    QRegularExpression::anchoredPattern(
                        "kpviewer: The forecast download failed: could not write \"[^\"]*forecast\\.txt\": "
                        "No space left on device\\. Showing the forecast issued 29\\.06\\.21 22:05 UTC\\."))
                    .match(messages[1])
                    .hasMatch())
        << messages[1].toStdString();
    EXPECT_TRUE(kptest::readAll(copy) == fixture("DGD-integer-kp.txt")) << "the report's copy changed";
    EXPECT_TRUE(kptest::readAll(forecast) == fixture("forecast-whole.txt")) << "the kept forecast changed";
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              (QStringList{kCopy, QStringLiteral("forecast.txt")}));
}

} // namespace
