// The now sources' downloads against a real HTTPS server on loopback (python's http.server in an
// SSL context, certificates made at test time) that serves a folder's files with ETag and
// Last-Modified, answers conditional requests with 304 and compresses with gzip when asked: the
// copies written and read, a 304 that keeps the copy and counts as a success, a changed file that
// replaces it, and files that do not read, answers that fail and files over the cap that leave the
// copy as it was.
#include "app/nowdownload.h"
#include "testing/pyswpcserver.h"
#include "testing/testcertificates.h"
#include "tests/common/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Last-Modified counts whole seconds: a file changed this much later is newer.
constexpr unsigned long kNextSecondMs = 1100;

QByteArray sample(const char* name)
{
    return kptest::readAll(kptest::fixturePath(QStringLiteral("swpc/") + QLatin1String(name)));
}

class NowDownload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(certificates_.ok()) << certificates_.log().toStdString();
        ASSERT_TRUE(served_.isValid() && local_.isValid());
        serve("nowcast.json", sample("planetary_k_index_1m.json"));
        serve("mag.json", sample("rtsw_mag_1m.json"));
        serve("wind.json", sample("rtsw_wind_1m.json"));
        ASSERT_TRUE(
            server.start(certificates_.serverCertificate(), certificates_.serverKey(), served_.path()))
            << server.log().toStdString();
    }

    void serve(const char* name, const QByteArray& bytes)
    {
        ASSERT_TRUE(kptest::writeAll(served_.filePath(QLatin1String(name)), bytes));
    }

    kp::DownloadSource source(const QString& path) const
    {
        kp::DownloadSource s;
        s.https.url = server.url(path);
        s.https.extraCaCertificates = certificates_.ca();
        return s;
    }

    kp::NowSources sources(const char* prefix = "") const
    {
        const QString p = QLatin1String(prefix);
        return {source(p + QStringLiteral("/nowcast.json")), source(p + QStringLiteral("/mag.json")),
                source(p + QStringLiteral("/wind.json"))};
    }

    QString reportCopy() const { return local_.filePath(QStringLiteral("DGD.txt")); }
    QString copy(const QString& name) const { return local_.filePath(name); }

    kptest::PySwpcServer server;

private:
    kptest::TestCertificates certificates_;
    QTemporaryDir served_;
    QTemporaryDir local_;
};

TEST_F(NowDownload, TheCopiesComeGzippedAndAreRead)
{
    const kp::NowReading reading = kp::fetchNowSources(sources(), reportCopy(), true);
    for (const auto* fetched : {&reading.nowcast.fetched, &reading.field.fetched, &reading.plasma.fetched}) {
        ASSERT_TRUE(fetched->has_value());
        EXPECT_TRUE((*fetched)->outcome.ok()) << (*fetched)->outcome.attempts.back().reason.toStdString();
        EXPECT_FALSE((*fetched)->notModified);
    }
    EXPECT_EQ(kptest::readAll(copy(kp::kNowcastFileName)), sample("planetary_k_index_1m.json"));
    EXPECT_EQ(kptest::readAll(copy(kp::kSolarWindMagFileName)), sample("rtsw_mag_1m.json"));
    EXPECT_EQ(kptest::readAll(copy(kp::kSolarWindPlasmaFileName)), sample("rtsw_wind_1m.json"));
    ASSERT_TRUE(reading.nowcast.content.read());
    EXPECT_DOUBLE_EQ(reading.nowcast.content.newest()->value, 1.67);
    EXPECT_DOUBLE_EQ(reading.field.content.bz.value, -0.27);
    EXPECT_DOUBLE_EQ(reading.plasma.content.speed.value, 346.2);
    EXPECT_FALSE(reading.allFetchesFailed());
    const QStringList requests = server.requests();
    ASSERT_EQ(requests.size(), 3) << server.log().toStdString();
    for (const QString& request : requests)
        EXPECT_TRUE(request.endsWith(QLatin1String("inm= ims= gzip=1 -> 200"))) << request.toStdString();
    // The validators are kept beside each copy.
    EXPECT_FALSE(kp::keptValidators(copy(kp::kNowcastFileName)).etag.isEmpty());
    EXPECT_FALSE(kp::keptValidators(copy(kp::kNowcastFileName)).lastModified.isEmpty());
}

// The second fetch asks with the kept validator; a 304 keeps the copy and counts as a success, and
// a changed file is taken. Once with the ETag (If-None-Match), once with Last-Modified
// (If-Modified-Since).
TEST_F(NowDownload, AConditionalRequestKeepsTheCopyOnA304)
{
    const struct
    {
        const char* prefix;
        const char* asked; // what the second request carries
    } cases[] = {{"/etag", "inm=\""}, {"/lm", "ims="}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        QFile::remove(copy(kp::kNowcastFileName));
        serve("nowcast.json", sample("planetary_k_index_1m.json"));
        kp::NowSources only;
        only.nowcast = source(QLatin1String(c.prefix) + QStringLiteral("/nowcast.json"));
        ASSERT_TRUE(kp::fetchNowSources(only, reportCopy(), true).nowcast.fetched->outcome.ok());

        const kp::NowReading again = kp::fetchNowSources(only, reportCopy(), true);
        ASSERT_TRUE(again.nowcast.fetched.has_value());
        EXPECT_TRUE(again.nowcast.fetched->outcome.ok());
        EXPECT_TRUE(again.nowcast.fetched->notModified);
        EXPECT_TRUE(again.nowcast.content.read());
        EXPECT_EQ(kptest::readAll(copy(kp::kNowcastFileName)), sample("planetary_k_index_1m.json"));
        EXPECT_TRUE(server.requests().constLast().contains(QLatin1String(c.asked)));
        EXPECT_TRUE(server.requests().constLast().endsWith(QLatin1String("-> 304")));

        // A newer file (an estimate more, a second later so Last-Modified moves) replaces the copy.
        QByteArray newer = sample("planetary_k_index_1m.json");
        newer.chop(1);
        newer += R"(,{"time_tag":"2026-07-09T10:01:00","kp_index":5,"estimated_kp":5.33,"kp":"5P"}])";
        QThread::msleep(kNextSecondMs);
        serve("nowcast.json", newer);
        const kp::NowReading changed = kp::fetchNowSources(only, reportCopy(), true);
        EXPECT_FALSE(changed.nowcast.fetched->notModified);
        EXPECT_TRUE(server.requests().constLast().endsWith(QLatin1String("-> 200")));
        EXPECT_EQ(kptest::readAll(copy(kp::kNowcastFileName)), newer);
        ASSERT_TRUE(changed.nowcast.content.read());
        EXPECT_DOUBLE_EQ(changed.nowcast.content.newest()->value, 5.33);
    }
}

// A copy that no longer reads sends no validator: a 304 would keep it.
TEST_F(NowDownload, ADamagedCopyIsFetchedWhole)
{
    kp::NowSources only;
    only.nowcast = source(QStringLiteral("/nowcast.json"));
    ASSERT_TRUE(kp::fetchNowSources(only, reportCopy(), true).nowcast.fetched->outcome.ok());
    ASSERT_TRUE(kptest::writeAll(copy(kp::kNowcastFileName), "[{\"time_tag\""));
    const kp::NowReading reading = kp::fetchNowSources(only, reportCopy(), true);
    EXPECT_TRUE(server.requests().constLast().endsWith(QLatin1String("inm= ims= gzip=1 -> 200")))
        << server.requests().constLast().toStdString();
    EXPECT_TRUE(reading.nowcast.content.read());
}

struct FaultCase
{
    const char* what;
    const char* path;
    QByteArray served; // put at /nowcast.json first when not empty
    const char* reason;
};

// Whatever does not read leaves the copy byte for byte and no temporary file; the copy is still
// read, and without one the fetch's reason is why the estimate is unavailable.
TEST_F(NowDownload, FaultsLeaveTheCopy)
{
    QByteArray overCap = sample("planetary_k_index_1m.json");
    overCap.append(QByteArray(kp::kMaxNowSourceSize, ' ')); // a few KiB with gzip: the cap holds unpacked
    const FaultCase cases[] = {
        {"not found", "/status/404", {}, "the server answered 404 Not Found"},
        {"an HTML page", "/nowcast.json", "<!DOCTYPE html>\n<html><body>Sign in</body></html>\n",
         "the estimated Kp file is not JSON: <!DOCTYPE html> <html><body>Sign in</body></html>"},
        {"the old shape", "/nowcast.json", sample("noaa-planetary-k-index.old-arrays.json"),
         "the estimated Kp file has the old shape (rows as lists of strings), which NOAA no longer serves"},
        {"over the cap", "/nowcast.json", overCap, "the server sent more than 8 MiB"},
    };
    const QByteArray kept = R"([{"time_tag":"2026-07-09T09:00:00","estimated_kp":2.33}])";
    for (const bool withCopy : {true, false}) {
        for (const FaultCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (withCopy ? ", a copy kept" : ", no copy"));
            QFile::remove(copy(kp::kNowcastFileName));
            if (withCopy) {
                ASSERT_TRUE(kptest::writeAll(copy(kp::kNowcastFileName), kept));
            }
            if (!c.served.isEmpty()) {
                serve("nowcast.json", c.served);
            }
            kp::NowSources only;
            only.nowcast = source(QLatin1String(c.path));
            const kp::NowReading reading = kp::fetchNowSources(only, reportCopy(), true);
            ASSERT_TRUE(reading.nowcast.fetched.has_value());
            EXPECT_EQ(reading.nowcast.fetched->outcome.attempts.back().reason, QLatin1String(c.reason));
            EXPECT_TRUE(reading.allFetchesFailed());
            EXPECT_EQ(QDir(copy(QString())).entryList(QDir::Files | QDir::Hidden),
                      withCopy ? QStringList{kp::kNowcastFileName} : QStringList{});
            if (withCopy) {
                EXPECT_EQ(kptest::readAll(copy(kp::kNowcastFileName)), kept);
                EXPECT_TRUE(reading.nowcast.content.read());
            } else {
                EXPECT_EQ(reading.nowcast.content.failure, QLatin1String(c.reason));
            }
        }
    }
}

// A source without an address is not fetched: offline, its copy is read when there is one, and
// without one the source is not shown at all.
TEST_F(NowDownload, SourcesOffAndKeptCopies)
{
    const kp::NowReading none = kp::fetchNowSources({}, reportCopy(), true);
    EXPECT_FALSE(none.shown());
    EXPECT_FALSE(none.allFetchesFailed());
    ASSERT_TRUE(kptest::writeAll(copy(kp::kSolarWindMagFileName), sample("rtsw_mag_1m.json")));
    const kp::NowReading offline = kp::fetchNowSources(sources(), reportCopy(), false);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(offline.nowcast.shown());
    EXPECT_TRUE(offline.field.shown());
    EXPECT_DOUBLE_EQ(offline.field.content.bt.value, 6.58);
    EXPECT_FALSE(offline.plasma.shown());
}

} // namespace
