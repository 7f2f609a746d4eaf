// FetchFile against a hostile server on loopback: endless reply lines and multi-line replies,
// dripping replies, garbage instead of replies, the control connection closed or the data stopped
// in the middle of the transfer, strangers connecting first, a report of tens of megabytes. Each
// case ends with a clear reason (or the complete file), the client closes what it opened, and
// the last good copy of DGD.txt is unchanged byte for byte unless a complete copy replaced it.
#include "tests/common/testsupport.h"
#include "testing/hostileftpserver.h"
#include "tests/ftp/qtprinters.h"
#include "app/fetchfile.h"
#include "report/reportcheck.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using kptest::Fault;
using kptest::HostileScript;

const QString kRemoteDir = QStringLiteral("pub/latest/");
const QString kRemoteName = QStringLiteral("DGD.txt");
const QString kLocalName = QStringLiteral("DGD.txt");

// Generous limits, so only the limit a case waits for is short.
constexpr kp::FtpLimits kTestLimits{5s, 5s, 5s, 5s};
constexpr auto kShortLimit = 500ms;
constexpr qsizetype kMegabyte = 1024 * 1024;
// The huge report: tens of megabytes, far past the size limit.
constexpr qsizetype kHugeReportSize = 40 * kMegabyte;
// A transfer cut in the middle: large enough that part of it reaches the temporary file, within
// the size limit.
constexpr qsizetype kLargeReportSize = kMegabyte / 2;

QByteArray sampleReport()
{
    return kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt")));
}

// The sample report made exactly `size` bytes long by one comment line after its issue line, which
// the reader passes over: a whole report of that size.
QByteArray wholeReportOfSize(qsizetype size)
{
    const QByteArray sample = sampleReport();
    const qsizetype afterIssueLine = sample.indexOf('\n', sample.indexOf(":Issued:")) + 1;
    const QByteArray comment = "#" + QByteArray(size - sample.size() - 3, '.') + "\r\n";
    return sample.first(afterIssueLine) + comment + sample.sliced(afterIssueLine);
}

// The sample report's lines over and over, up to `size` bytes.
QByteArray largeReport(qsizetype size)
{
    const QByteArray sample = sampleReport();
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() < size)
        bytes += sample;
    bytes.truncate(size);
    return bytes;
}

struct HostileCase
{
    const char* name;
    HostileScript script;
    kp::FtpLimits limits = kTestLimits;
    QString reason; // empty: the call succeeds and the copy is the server's file
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

HostileScript garbage(const QByteArray& at, const QByteArray& bytes)
{
    HostileScript s;
    s.fault = Fault::Garbage;
    s.garbageAt = at;
    s.garbage = bytes;
    return s;
}

HostileScript withFault(Fault fault, QByteArray payload = sampleReport())
{
    HostileScript s;
    s.fault = fault;
    s.payload = std::move(payload);
    return s;
}

kp::FtpLimits shortReplyLimit()
{
    kp::FtpLimits l = kTestLimits;
    l.reply = kShortLimit;
    return l;
}

kp::FtpLimits shortStallLimit()
{
    kp::FtpLimits l = kTestLimits;
    l.stall = kShortLimit;
    return l;
}

// Every single wait generous, the whole exchange short: only the overall limit can end it in time.
kp::FtpLimits shortOverallLimit()
{
    kp::FtpLimits l = kTestLimits;
    l.overall = 1s;
    return l;
}

std::vector<HostileCase> hostileCases()
{
    HostileScript closedWithData = withFault(Fault::ControlClosedMidTransfer, largeReport(kLargeReportSize));
    closedWithData.closeDataToo = true;
    HostileScript manyStrangers = withFault(Fault::StrangersFirst);
    manyStrangers.strangers = 20;
    return {
        // Replies that never end.
        {"ReplyLineThatNeverEnds", withFault(Fault::EndlessReplyLine), kTestLimits,
         "waiting for the greeting: a reply line is longer than 4096 bytes"},
        {"ReplyLineThatDripsAndNeverEnds", withFault(Fault::DrippingReplyLine), shortReplyLimit(),
         "waiting for the greeting: no reply within 500 ms"},
        {"MultiLineReplyThatNeverCloses", withFault(Fault::EndlessMultiLineReply), kTestLimits,
         "waiting for the greeting: a multi-line reply is longer than 65536 bytes"},
        {"MultiLineReplyThatDripsAndNeverCloses", withFault(Fault::DrippingMultiLineReply), shortReplyLimit(),
         "waiting for the greeting: no reply within 500 ms"},

        // Garbage instead of a reply code.
        {"HttpInsteadOfAGreeting", garbage(kptest::kGreeting, "HTTP/1.1 400 Bad Request\r\n\r\n"),
         kTestLimits, "waiting for the greeting: not an FTP reply: \"HTTP/1.1 400 Bad Request\""},
        {"BinaryGarbageInsteadOfAGreeting",
         garbage(kptest::kGreeting, QByteArray("\x16\x03\x01\x00\xa5\x01\x00\x00\xa1\x03\x03\r\n", 13)),
         kTestLimits,
         "waiting for the greeting: not an FTP reply: "
         "\"\\x16\\x03\\x01\\x00\xEF\xBF\xBD\\x01\\x00\\x00\xEF\xBF\xBD\\x03\\x03\""},
        {"CodeOutsideTheRangeAfterUser", garbage("USER", "600 Something\r\n"), kTestLimits,
         "waiting for the reply to \"USER anonymous\": not an FTP reply: \"600 Something\""},
        {"FourDigitCodeAfterPass", garbage("PASS", "2300 Logged in\r\n"), kTestLimits,
         "waiting for the reply to \"PASS\": not an FTP reply: \"2300 Logged in\""},
        {"GarbageInsteadOfTheRetrReply", garbage("RETR", "\xff\xfe\xfd garbage\r\n"), kTestLimits,
         "waiting for the reply to \"RETR DGD.txt\": not an FTP reply: "
         "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD "
         "garbage\""},
        {"GarbageInsteadOfTheFinalReply", garbage(kptest::kFinalReply, "Transfer complete\r\n"), kTestLimits,
         "waiting for the reply to \"RETR DGD.txt\": not an FTP reply: \"Transfer complete\""},
        {"EndlessPreliminaryGreetings", garbage(kptest::kGreeting, QByteArray("120 Wait\r\n").repeated(100)),
         kTestLimits, "the server refused the connection: 120 Wait"},

        // The transfer broken off.
        {"ControlConnectionClosedMidTransfer", withFault(Fault::ControlClosedMidTransfer), shortStallLimit(),
         "the data transfer stalled: no data for 500 ms"},
        {"ControlAndDataClosedMidTransfer", closedWithData, kTestLimits,
         "waiting for the reply to \"RETR DGD.txt\": the server closed the connection"},
        {"DataStopsMidTransfer", withFault(Fault::DataStalledMidTransfer, largeReport(kLargeReportSize)),
         shortStallLimit(), "the data transfer stalled: no data for 500 ms"},

        // A server that never stalls and never ends: a byte or a reply line now and then.
        {"DataThatTrickles", withFault(Fault::TricklingData), shortOverallLimit(),
         "the data transfer stopped: the download took longer than 1 s in all"},
        {"GreetingThatDripsOnAndOn", withFault(Fault::DrippingMultiLineReply), shortOverallLimit(),
         "waiting for the greeting: the download took longer than 1 s in all"},

        // Successful in the end.
        {"StrangerConnectsFirst", withFault(Fault::StrangersFirst), kTestLimits, {}},
        {"TwentyStrangersConnectFirst", manyStrangers, kTestLimits, {}},
        {"LargestReportTaken", withFault(Fault::None, wholeReportOfSize(kp::kMaxReportSize)), kTestLimits, {}},
        // A transfer past the size limit (or one that never ends) stops there.
        {"HugeReport", withFault(Fault::None, largeReport(kHugeReportSize)), kTestLimits,
         "the file is larger than 1 MiB"},
    };
}

class HostileServer : public ::testing::TestWithParam<HostileCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(kptest::writeAll(localPath(), earlierCopy()));
    }

    QString localPath() const { return dir_.filePath(kLocalName); }
    QStringList entries() const
    {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    // The last good copy: a complete earlier report.
    static QByteArray earlierCopy() { return sampleReport().replace("2026", "2025"); }

private:
    QTemporaryDir dir_;
};

TEST_P(HostileServer, ClearReasonAndTheLastGoodCopyKept)
{
    const HostileCase& c = GetParam();
    kptest::HostileFtpServer server(c.script);
    ASSERT_NE(server.port(), 0);

    const kp::FetchResult result = FetchFile(QStringLiteral("127.0.0.1"), kRemoteDir, kRemoteName,
                                             localPath(), kp::FetchSettings{server.port(), "@", c.limits});
    const kptest::HostileRecord record = server.finish();

    if (c.reason.isEmpty()) {
        EXPECT_TRUE(result.ok) << result.reason.toStdString();
        const QByteArray copy = kptest::readAll(localPath());
        EXPECT_EQ(copy.size(), c.script.payload.size());
        EXPECT_TRUE(copy == c.script.payload) << "the copy differs from the server's file";
        EXPECT_FALSE(copy.contains(kptest::kStrangerGreeting));
    } else {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_TRUE(kptest::readAll(localPath()) == earlierCopy()) << "the earlier copy changed";
    }
    // No temporary file stays behind.
    EXPECT_EQ(entries(), QStringList{kLocalName});
    // The client closed what it opened: the control connection (unless the server closed it
    // first), a stalled data connection, and every stranger's connection.
    if (c.script.fault != Fault::ControlClosedMidTransfer) {
        EXPECT_TRUE(record.clientClosedControl);
    }
    if (c.script.fault == Fault::DataStalledMidTransfer || c.script.fault == Fault::TricklingData ||
        (c.script.fault == Fault::ControlClosedMidTransfer && !c.script.closeDataToo)) {
        EXPECT_TRUE(record.clientClosedData);
    }
    if (c.script.fault == Fault::StrangersFirst) {
        EXPECT_EQ(record.strangersClosedByClient, c.script.strangers);
    }
    // An endless reply is given up on within its bounds: the line or the reply size.
    if (c.script.fault == Fault::EndlessReplyLine || c.script.fault == Fault::EndlessMultiLineReply) {
        EXPECT_GT(record.streamed, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileServer, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
