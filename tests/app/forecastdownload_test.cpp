// The forecast's download against real HTTPS servers on loopback (python's http.server in an SSL
// context, certificates made at test time): one serves the sample forecast, one the sample report
// in its place. Only a forecast replaces the copy; anything else leaves an earlier copy byte for
// byte and no temporary file beside it. Then the kept copy as the window reads it.
#include "app/forecastdownload.h"
#include "tests/common/reportforecastservers.h"
#include "tests/common/smallfilesystem.h"
#include "tests/common/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace std::chrono_literals;

enum class Served { Forecast, Report };

// When the downloads run: the afternoon after the sample forecast's issue (13.12.2026 22:05 UTC).
const QDateTime kNow(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);

struct DownloadCase
{
    const char* name;
    Served server;
    const char* path; // nullptr: the forecast is turned off (no address)
    QString reason;   // the start of the reason; empty: the forecast comes
    QDateTime now = kNow;
};

void PrintTo(const DownloadCase& c, std::ostream* out)
{
    *out << c.name;
}

const QString kNotAForecast = QStringLiteral("the server sent something that is not a forecast: ");

const DownloadCase kCases[] = {
    {"Forecast", Served::Forecast, "/report", {}},
    {"ForecastAfterTwoRedirects", Served::Forecast, "/redirect/2", {}},
    {"NotFound", Served::Forecast, "/status/404", QStringLiteral("the server answered 404 Not Found")},
    {"MoreThanThreeRedirects", Served::Forecast, "/redirect/3", QStringLiteral("more than 3 redirects")},
    {"RedirectToHttpRefused", Served::Forecast, "/redirect-http",
     QStringLiteral("refused a redirect to an address that is not https: http://127.0.0.1:")},
    {"HtmlPage", Served::Forecast, "/html",
     kNotAForecast + QStringLiteral("<!DOCTYPE html> <html><head><title>Sign in</title>")},
    {"TheReportInstead", Served::Report, "/report",
     kNotAForecast + QStringLiteral(":Product: Daily Geomagnetic Data DGD.txt :Issued:")},
    {"BodyOverTheCap", Served::Forecast, "/big", QStringLiteral("the server sent more than 64 KiB")},
    {"ForecastOff", Served::Forecast, nullptr, {}},
    // Nothing dated after now is trusted; a clock that runs a day behind still takes it.
    {"IssuedMoreThanADayAfterNow", Served::Forecast, "/report",
     QStringLiteral("the forecast's issue time, 13.12.2026 22:05 UTC, lies more than a day after now"),
     QDateTime(QDate(2026, 12, 12), QTime(22, 4), Qt::UTC)},
    {"IssuedADayAfterNow",
     Served::Forecast,
     "/report",
     {},
     QDateTime(QDate(2026, 12, 12), QTime(22, 5), Qt::UTC)},
};

QByteArray sampleForecast()
{
    return kptest::readAll(kptest::fixturePath(QStringLiteral("forecast.txt")));
}

// An earlier copy: a forecast of another day.
QByteArray earlierCopy()
{
    return kptest::readAll(kptest::fixturePath(QStringLiteral("forecast-whole.txt")));
}

class ForecastDownload : public ::testing::TestWithParam<DownloadCase>
{
public:
    static void SetUpTestSuite() { servers_ = new kptest::ReportAndForecastServers; }
    static void TearDownTestSuite() { delete servers_; }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(servers_->started) << servers_->log().toStdString();
    }

    static kptest::ReportAndForecastServers* servers_;
};

kptest::ReportAndForecastServers* ForecastDownload::servers_ = nullptr;

TEST_P(ForecastDownload, OnlyAForecastReplacesTheCopy)
{
    const DownloadCase& c = GetParam();
    ASSERT_TRUE(earlierCopy() != sampleForecast());
    for (const std::optional<QByteArray>& initial :
         {std::optional<QByteArray>(), std::optional(earlierCopy())}) {
        SCOPED_TRACE(initial ? "with an earlier copy" : "with no copy");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString local = dir.filePath(kp::kForecastFileName);
        if (initial) {
            ASSERT_TRUE(kptest::writeAll(local, *initial));
        }
        const kptest::PyHttpsServer& server =
            c.server == Served::Forecast ? servers_->forecast : servers_->report;
        kp::DownloadSource source;
        source.https.url = c.path ? server.url(QString::fromLatin1(c.path)) : QString();
        source.https.extraCaCertificates = servers_->certificates.ca();
        source.https.connect = 5s;
        source.https.stall = 5s;

        const QDateTime now = c.now;
        const kp::FetchOutcome outcome = kp::downloadForecast(source, local, [now] { return now; });

        const bool expected = c.path && c.reason.isEmpty();
        ASSERT_EQ(outcome.attempts.size(), c.path ? 1u : 0u);
        EXPECT_EQ(outcome.ok(), expected);
        if (c.path) {
            EXPECT_EQ(outcome.attempts.front().way, QStringLiteral("HTTPS"));
            const QString& reason = outcome.attempts.front().reason;
            EXPECT_TRUE(reason.startsWith(c.reason) && reason.isEmpty() == c.reason.isEmpty())
                << reason.toStdString();
        }
        if (expected) {
            EXPECT_TRUE(kptest::readAll(local) == sampleForecast());
        } else {
            EXPECT_EQ(QFileInfo::exists(local), initial.has_value());
            if (initial) {
                EXPECT_TRUE(kptest::readAll(local) == *initial) << "the earlier copy changed";
            }
        }
        const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        EXPECT_EQ(entries, QFileInfo::exists(local) ? QStringList{kp::kForecastFileName} : QStringList{})
            << "no temporary file stays beside the copy";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ForecastDownload, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The copy on a full file system (a small tmpfs in a mount namespace of its own): a good forecast
// comes and cannot be written, the download fails with the system's reason, and the earlier copy
// stays byte for byte.
class ForecastDownloadOnAFullDisk : public ForecastDownload
{
};

TEST_F(ForecastDownloadOnAFullDisk, KeepsTheEarlierCopy)
{
    KPTEST_ON_SMALL_FILE_SYSTEM(disk, 128 * 1024);
    const QString local = QDir(disk.path()).filePath(kp::kForecastFileName);
    ASSERT_TRUE(kptest::writeAll(local, earlierCopy()));
    ASSERT_TRUE(disk.fill()) << disk.failure().toStdString();
    kp::DownloadSource source;
    source.https.url = servers_->forecast.url(QStringLiteral("/report"));
    source.https.extraCaCertificates = servers_->certificates.ca();

    const kp::FetchOutcome outcome = kp::downloadForecast(source, local, [] { return kNow; });

    ASSERT_EQ(outcome.attempts.size(), 1u);
    EXPECT_EQ(outcome.attempts.front().reason,
              QStringLiteral("could not write \"%1\": No space left on device").arg(local));
    EXPECT_TRUE(kptest::readAll(local) == earlierCopy()) << "the earlier copy changed";
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList{kp::kForecastFileName});
}

// The copy as the window reads it after a download: usable when it reads as a forecast.
TEST(ForecastCopy, ReadAsTheWindowShowsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(kp::kForecastFileName);

    const kp::LoadedForecast missing = kp::readForecastCopy(path, kNow);
    EXPECT_FALSE(missing.read);
    EXPECT_FALSE(missing.usable());
    EXPECT_EQ(missing.failure, QStringLiteral("File not found"));

    ASSERT_TRUE(kptest::writeAll(path, sampleForecast()));
    const kp::LoadedForecast kept = kp::readForecastCopy(path, kNow);
    EXPECT_TRUE(kept.read);
    EXPECT_TRUE(kept.usable());
    EXPECT_TRUE(kept.failure.isEmpty());
    EXPECT_TRUE(kept.bytes == sampleForecast());
    ASSERT_TRUE(kept.content.issued.has_value());
    EXPECT_EQ(*kept.content.issued, QDateTime(QDate(2026, 12, 13), QTime(22, 5), Qt::UTC));

    // A copy put there by hand that is not a forecast: read, but nothing to show.
    ASSERT_TRUE(kptest::writeAll(path, "<html>not a forecast</html>\n"));
    const kp::LoadedForecast other = kp::readForecastCopy(path, kNow);
    EXPECT_TRUE(other.read);
    EXPECT_FALSE(other.usable());

    // A copy issued in 9999 (put there by hand, or by an earlier kpviewer): refused whole with the
    // reason, nothing shown, the file left as it is.
    const QByteArray ahead =
        QByteArray(sampleForecast()).replace(":Issued: 2026 Dec 13", ":Issued: 9999 Dec 13");
    ASSERT_TRUE(kptest::writeAll(path, ahead));
    const kp::LoadedForecast future = kp::readForecastCopy(path, kNow);
    EXPECT_TRUE(future.read);
    EXPECT_TRUE(future.content.readsAsForecast());
    EXPECT_FALSE(future.usable());
    EXPECT_EQ(
        future.failure,
        QStringLiteral("the forecast's issue time, 13.12.9999 22:05 UTC, lies more than a day after now"));
    EXPECT_TRUE(kptest::readAll(path) == ahead);
}

TEST(ForecastSource, BuiltInComesOverHttpsAlone)
{
    const kp::DownloadSource source = kp::builtInForecastSource();
    EXPECT_TRUE(source.ftp.host.isEmpty());
    const std::vector<kp::FetchWay> ways = kp::fetchWays(source);
    ASSERT_LE(ways.size(), 1u);
    if (!ways.empty()) {
        EXPECT_EQ(ways.front().name, QStringLiteral("HTTPS"));
        EXPECT_TRUE(source.https.url.startsWith(QStringLiteral("https://")))
            << source.https.url.toStdString();
    }
}

} // namespace
