// FetchFile against the scripted server: each case declares the server's canned replies and the
// command transcript the server must receive, and runs twice, once with no local file and once
// with an earlier copy, which a failure must leave exactly as it was.
#include "tests/common/testsupport.h"
#include "tests/ftp/qtprinters.h"
#include "testing/scriptedftpserver.h"
#include "app/fetchfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using kptest::DataOpen;
using kptest::FtpScript;
using kptest::kCloseControl;
using kptest::kNoReply;
using kptest::Stranger;

const QString kRemoteDir = QStringLiteral("pub/latest/");
const QString kRemoteName = QStringLiteral("DGD.txt");
const QString kLocalName = QStringLiteral("DGD.txt");
const QByteArray kEarlierCopy = "an earlier copy of the report\r\n";

// Generous limits, so only the limit a case waits for is short.
constexpr kp::FtpLimits kTestLimits{5s, 5s, 5s, 5s};
constexpr auto kShortLimit = 300ms;

const QByteArray kUser = "USER anonymous";
const QByteArray kPass = "PASS @";
const QByteArray kType = "TYPE A";
const QByteArray kCwd = "CWD pub/latest/";
const QByteArray kPort = "PORT 127,0,0,1,*,*"; // the port bytes vary; maskPort() masks them
const QByteArray kRetr = "RETR DGD.txt";
const QList<QByteArray> kFullTranscript = {kUser, kPass, kType, kCwd, kPort, kRetr};

QByteArray reportBytes()
{
    return kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt")));
}

// Every byte value, CR and LF alone and together, over several transfer chunks.
QByteArray binaryBytes()
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < 300000; ++i)
        bytes += char(i % 256);
    return bytes + "\r\n\n\r";
}

// Masks the port bytes of a "PORT" command, which the system picks anew each time.
QString maskPort(const QString& text)
{
    static const QRegularExpression port(QStringLiteral("PORT (\\d+,\\d+,\\d+,\\d+),\\d+,\\d+"));
    return QString(text).replace(port, QStringLiteral("PORT \\1,*,*"));
}

QList<QByteArray> normalize(QList<QByteArray> commands)
{
    for (QByteArray& command : commands)
        command = maskPort(QString::fromLatin1(command)).toLatin1();
    return commands;
}

bool scriptClosesControl(const FtpScript& script)
{
    return script.greeting == kCloseControl || script.replies.values().contains(kCloseControl);
}

// The local file before a call: absent, or an earlier copy.
using InitialFile = std::optional<QByteArray>;
const InitialFile kNoFile = std::nullopt;

class LocalDirectory
{
public:
    explicit LocalDirectory(const InitialFile& initial)
    {
        if (initial) {
            EXPECT_TRUE(kptest::writeAll(path(), *initial));
        }
    }
    QString path() const { return dir_.filePath(kLocalName); }
    // The local file now, or nullopt when absent.
    InitialFile contents() const
    {
        if (!QFileInfo::exists(path()))
            return std::nullopt;
        return kptest::readAll(path());
    }
    // Every file in the directory: a temporary file left behind would show here.
    QStringList entries() const
    {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir dir_;
};

struct ScriptedCase
{
    const char* name;
    std::function<void(FtpScript&, kp::FtpLimits&)> arrange;
    QList<QByteArray> transcript;
    QString reason; // empty: the call succeeds
    QString remoteDir = kRemoteDir;
};

const std::vector<ScriptedCase> kCases = {
    // Successful exchanges.
    {"Complete", [](FtpScript&, kp::FtpLimits&) {}, kFullTranscript, {}},
    {"DataConnectionRightAfterPort",
     [](FtpScript& s, kp::FtpLimits&) { s.dataOpen = DataOpen::AfterPortReply; },
     kFullTranscript,
     {}},
    {"UserAnswered230SendsNoPass",
     [](FtpScript& s, kp::FtpLimits&) { s.replies["USER"] = "230 Logged in"; },
     {kUser, kType, kCwd, kPort, kRetr},
     {}},
    {"UserAnswered232SendsNoPass",
     [](FtpScript& s, kp::FtpLimits&) { s.replies["USER"] = "232 Logged in, authorized by security data"; },
     {kUser, kType, kCwd, kPort, kRetr},
     {}},
    {"PreliminaryGreeting",
     [](FtpScript& s, kp::FtpLimits&) { s.greeting = "120 Ready in a moment\r\n220 Ready"; },
     kFullTranscript,
     {}},
    {"MultiLineReplies",
     [](FtpScript& s, kp::FtpLimits&) {
         s.greeting = "220-Welcome\r\n220-to the\r\n 220 not yet\r\n220 server";
         s.replies["PASS"] = "230-Read the rules:\r\n 230 is not the end\r\n230-nor this\r\n230 Logged in";
         s.replies["CWD"] = "250-Directory changed\r\n250 OK";
         s.replies["RETR"] = "150-Opening\r\n150 data connection";
         s.finalReply = "226-Transfer complete\r\n226 Goodbye soon";
     },
     kFullTranscript,
     {}},
    // The bytes before the report's first line, where neither the reader nor the check looks.
    {"EveryByteValueArrivesUnchanged",
     [](FtpScript& s, kp::FtpLimits&) { s.payload = binaryBytes() + reportBytes(); },
     kFullTranscript,
     {}},
    {"StrangerDataConnectionClosedThenServerAccepted",
     [](FtpScript& s, kp::FtpLimits&) { s.stranger = Stranger::First; },
     kFullTranscript,
     {}},

    // Failures, in the order of the exchange.
    {"GreetingRefused",
     [](FtpScript& s, kp::FtpLimits&) { s.greeting = "421 Too many users"; },
     {},
     "the server refused the connection: 421 Too many users"},
    {"NoGreeting",
     [](FtpScript& s, kp::FtpLimits& l) {
         s.greeting = kNoReply;
         l.reply = kShortLimit;
     },
     {},
     "waiting for the greeting: no reply within 300 ms"},
    {"GreetingLineTooLong",
     [](FtpScript& s, kp::FtpLimits&) { s.greeting = "220 " + QByteArray(5000, 'x'); },
     {},
     "waiting for the greeting: a reply line is longer than 4096 bytes"},
    {"ConnectionClosedInsteadOfReply",
     [](FtpScript& s, kp::FtpLimits&) { s.replies["USER"] = kCloseControl; },
     {kUser},
     "waiting for the reply to \"USER anonymous\": the server closed the connection"},
    {"UserRefused",
     [](FtpScript& s, kp::FtpLimits&) { s.replies["USER"] = "530 Not logged in"; },
     {kUser},
     "the server refused \"USER anonymous\": 530 Not logged in"},
    {"PassAnswered332EndsBeforeCwd",
     [](FtpScript& s, kp::FtpLimits&) { s.replies["PASS"] = "332 Need account for login"; },
     {kUser, kPass},
     "the server refused \"PASS\": 332 Need account for login"},
    {"TypeRefused",
     [](FtpScript& s, kp::FtpLimits&) { s.replies["TYPE"] = "504 Not implemented for that"; },
     {kUser, kPass, kType},
     "the server refused \"TYPE A\": 504 Not implemented for that"},
    {"DirectoryRefusedSendsNoRetr",
     [](FtpScript& s, kp::FtpLimits&) { s.replies["CWD"] = "550 No such directory"; },
     {kUser, kPass, kType, kCwd},
     "the server refused \"CWD pub/latest/\": 550 No such directory"},
    {"LineBreakInDirectoryIsNotSent",
     [](FtpScript&, kp::FtpLimits&) {},
     {kUser, kPass, kType},
     "could not send \"CWD pub/latest/\\x0d\\x0aDELE DGD.txt\": it contains a line break",
     "pub/latest/\r\nDELE DGD.txt"},
    {"PortRefused",
     [](FtpScript& s, kp::FtpLimits&) { s.replies["PORT"] = "500 Illegal PORT command"; },
     {kUser, kPass, kType, kCwd, kPort},
     "the server refused \"PORT 127,0,0,1,*,*\": 500 Illegal PORT command"},
    {"RetrAnswered550", [](FtpScript& s, kp::FtpLimits&) { s.replies["RETR"] = "550 DGD.txt: No such file"; },
     kFullTranscript, "the server refused \"RETR DGD.txt\": 550 DGD.txt: No such file"},
    {"NoDataConnection",
     [](FtpScript& s, kp::FtpLimits& l) {
         s.dataOpen = DataOpen::Never;
         l.dataConnection = kShortLimit;
     },
     kFullTranscript, "no data connection from the server within 300 ms"},
    {"OnlyAStrangerConnects",
     [](FtpScript& s, kp::FtpLimits& l) {
         s.stranger = Stranger::Only;
         l.dataConnection = 1s;
     },
     kFullTranscript,
     "no data connection from the server within 1 s (closed 1 connection(s) from other addresses, the last "
     "from "
     "127.0.0.2)"},
    {"TransferStalls",
     [](FtpScript& s, kp::FtpLimits& l) {
         s.stall = true;
         l.stall = kShortLimit;
     },
     kFullTranscript, "the data transfer stalled: no data for 300 ms"},
    {"FinalReplyRefused",
     [](FtpScript& s, kp::FtpLimits&) { s.finalReply = "451 Local error in processing"; }, kFullTranscript,
     "the server refused \"RETR DGD.txt\": 451 Local error in processing"},
    // Transfers the server completes with 226 that are no report replace nothing.
    {"EmptyRemoteFile", [](FtpScript& s, kp::FtpLimits&) { s.payload.clear(); }, kFullTranscript,
     "the server sent something that is not a report: it is empty"},
    {"HtmlPage",
     [](FtpScript& s, kp::FtpLimits&) {
         s.payload = "<!DOCTYPE html>\r\n<html><head><title>Sign in to the network</title></head>\r\n"
                     "<body>Accept the terms to go on.</body></html>\r\n";
     },
     kFullTranscript,
     "the server sent something that is not a report: <!DOCTYPE html> <html><head><title>Sign in to the "
     "network</t..."},
    {"ReportCutBeforeItsFirstDay",
     [](FtpScript& s, kp::FtpLimits&) {
         s.payload =
             ":Product: Daily Geomagnetic Data          DGD.txt\r\n#  Date        A     K-indices\r\n2026 1";
     },
     kFullTranscript,
     "the server sent something that is not a report: :Product: Daily Geomagnetic Data DGD.txt # Date A "
     "K-indices..."},
    {"LargerThanTheSizeLimit",
     [](FtpScript& s, kp::FtpLimits&) { s.payload = reportBytes() + QByteArray(1024 * 1024, ' '); },
     kFullTranscript, "the file is larger than 1 MiB"},
    {"NoFinalReply",
     [](FtpScript& s, kp::FtpLimits& l) {
         s.finalReply = kNoReply;
         l.reply = kShortLimit;
     },
     kFullTranscript, "waiting for the reply to \"RETR DGD.txt\": no reply within 300 ms"},
};

void PrintTo(const ScriptedCase& c, std::ostream* out)
{
    *out << c.name;
}

class FetchFileScripted : public ::testing::TestWithParam<ScriptedCase>
{
};

TEST_P(FetchFileScripted, ExchangeAndLocalFile)
{
    const ScriptedCase& c = GetParam();
    for (const InitialFile& initial : {kNoFile, InitialFile(kEarlierCopy)}) {
        SCOPED_TRACE(initial ? "with an earlier copy" : "with no local file");
        FtpScript script;
        script.payload = reportBytes();
        kp::FetchSettings settings{0, "@", kTestLimits};
        c.arrange(script, settings.limits);
        kptest::ScriptedFtpServer server(script);
        ASSERT_NE(server.port(), 0);
        settings.port = server.port();
        LocalDirectory local(initial);

        const kp::FetchResult result =
            FetchFile(QStringLiteral("127.0.0.1"), c.remoteDir, kRemoteName, local.path(), settings);
        const QList<kptest::FtpSessionRecord> records = server.finish();

        if (c.reason.isEmpty()) {
            EXPECT_TRUE(result.ok) << result.reason.toStdString();
            EXPECT_EQ(result.reason, QString());
            EXPECT_EQ(local.contents(), InitialFile(script.payload));
        } else {
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(maskPort(result.reason), c.reason);
            EXPECT_EQ(local.contents(), initial);
        }
        EXPECT_EQ(local.entries(), local.contents() ? QStringList{kLocalName} : QStringList{});
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(normalize(records[0].commands), c.transcript);
        // The client closes the control connection itself, on every path, never with "QUIT".
        EXPECT_EQ(records[0].closedByClient, !scriptClosesControl(script));
        if (script.stranger != Stranger::None) {
            EXPECT_TRUE(records[0].strangerClosedByClient);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FetchFileScripted, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FetchFile, TwoCallsAreTwoCompleteExchanges)
{
    FtpScript script;
    script.payload = reportBytes();
    kptest::ScriptedFtpServer server(script, 2);
    const kp::FetchSettings settings{server.port(), "@", kTestLimits};
    LocalDirectory local(kNoFile);

    const kp::FetchResult first =
        FetchFile(QStringLiteral("127.0.0.1"), kRemoteDir, kRemoteName, local.path(), settings);
    EXPECT_TRUE(first.ok) << first.reason.toStdString();
    ASSERT_TRUE(kptest::writeAll(local.path(), kEarlierCopy));
    const kp::FetchResult second =
        FetchFile(QStringLiteral("127.0.0.1"), kRemoteDir, kRemoteName, local.path(), settings);
    EXPECT_TRUE(second.ok) << second.reason.toStdString();

    EXPECT_EQ(local.contents(), InitialFile(script.payload));
    const QList<kptest::FtpSessionRecord> records = server.finish();
    ASSERT_EQ(records.size(), 2);
    for (const kptest::FtpSessionRecord& record : records) {
        EXPECT_EQ(normalize(record.commands), kFullTranscript);
        EXPECT_TRUE(record.closedByClient);
        EXPECT_TRUE(record.dataConnected);
    }
}

TEST(FetchFile, UnreachableServerLeavesTheLocalFileAsItWas)
{
    for (const InitialFile& initial : {kNoFile, InitialFile(kEarlierCopy)}) {
        LocalDirectory local(initial);
        const quint16 port = kptest::closedLoopbackPort();
        ASSERT_NE(port, 0);
        const kp::FetchResult result = FetchFile(QStringLiteral("127.0.0.1"), kRemoteDir, kRemoteName,
                                                 local.path(), kp::FetchSettings{port, "@", kTestLimits});
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason,
                  QStringLiteral("could not connect to 127.0.0.1:%1: Connection refused").arg(port));
        EXPECT_EQ(local.contents(), initial);
    }
}

// A listening socket whose accept queue is full: the kernel drops further connection attempts,
// so a client's attempt gets no answer at all.
class SilentListener
{
public:
    SilentListener()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        // One connection fills a queue of length 0 (the kernel admits one more than asked).
        filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(filler_, reinterpret_cast<sockaddr*>(&address), length) != 0)
            port_ = 0;
    }
    ~SilentListener()
    {
        ::close(filler_);
        ::close(listener_);
    }
    quint16 port() const { return port_; }

private:
    int listener_ = -1;
    int filler_ = -1;
    quint16 port_ = 0;
};

TEST(FetchFile, ConnectionAttemptIsBounded)
{
    SilentListener silent;
    ASSERT_NE(silent.port(), 0);
    LocalDirectory local(kEarlierCopy);
    kp::FetchSettings settings{silent.port(), "@", kTestLimits};
    settings.limits.connect = kShortLimit;

    const kp::FetchResult result =
        FetchFile(QStringLiteral("127.0.0.1"), kRemoteDir, kRemoteName, local.path(), settings);

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(
        result.reason,
        QStringLiteral("could not connect to 127.0.0.1:%1: no answer within 300 ms").arg(silent.port()));
    EXPECT_EQ(local.contents(), InitialFile(kEarlierCopy));
}

// A cancel request ends the exchange wherever it waits, long before any limit, and leaves the
// local file as it was with no temporary file beside it. The request comes once the server has
// done its side of the step (and a moment more for the client to reach its wait), however slow
// the build; the bound after it is far below the 60 s limits, and loose enough for a sanitizer
// build.
struct CancelCase
{
    const char* name;
    std::function<void(FtpScript&)> arrange; // nullptr: a listener that never accepts
    // The server's side of the step; nullptr: the client waits from the start.
    std::function<bool(const kptest::ScriptedFtpServer&)> reached;
    QString reason;
};

void PrintTo(const CancelCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr auto kStepWait = 30s;
constexpr int kCommandsUpToRetr = 6; // USER, PASS, TYPE, CWD, PORT, RETR

const CancelCase kCancelCases[] = {
    {"WhileConnecting", nullptr, nullptr, "could not connect to 127.0.0.1:*: the download was cancelled"},
    {"WhileWaitingForTheGreeting", [](FtpScript& s) { s.greeting = kNoReply; }, nullptr,
     "waiting for the greeting: the download was cancelled"},
    {"WhileWaitingForTheDataConnection", [](FtpScript& s) { s.dataOpen = DataOpen::Never; },
     [](const kptest::ScriptedFtpServer& s) { return s.waitForCommands(kCommandsUpToRetr, kStepWait); },
     "waiting for the data connection: the download was cancelled"},
    {"WhileTheTransferStalls", [](FtpScript& s) { s.stall = true; },
     [](const kptest::ScriptedFtpServer& s) { return s.waitForPayloadSent(kStepWait); },
     "the data transfer stopped: the download was cancelled"},
};

// How long after the server's side of the step the request comes, and how soon after it the
// call must have returned.
constexpr auto kCancelAfter = 300ms;
constexpr qint64 kReturnWithinMs = 10000;

class FetchFileCancel : public ::testing::TestWithParam<CancelCase>
{
};

TEST_P(FetchFileCancel, EndsTheExchangeAndKeepsTheFile)
{
    const CancelCase& c = GetParam();
    FtpScript script;
    script.payload = reportBytes();
    std::optional<SilentListener> silent;
    std::optional<kptest::ScriptedFtpServer> server;
    if (c.arrange) {
        c.arrange(script);
        server.emplace(script);
    } else {
        silent.emplace();
    }
    const quint16 port = server ? server->port() : silent->port();
    ASSERT_NE(port, 0);
    LocalDirectory local(kEarlierCopy);
    kp::CancelToken cancel;
    // Limits far beyond the test's bound: only the cancel request can end the call in time.
    kp::FetchSettings settings{port, "@", {60s, 60s, 60s, 60s}, &cancel};

    bool stepReached = true;
    QElapsedTimer sinceCancel;
    std::thread canceller([&] {
        if (c.reached)
            stepReached = c.reached(*server);
        std::this_thread::sleep_for(kCancelAfter);
        sinceCancel.start();
        cancel.cancel();
    });
    const kp::FetchResult result =
        FetchFile(QStringLiteral("127.0.0.1"), kRemoteDir, kRemoteName, local.path(), settings);
    canceller.join();
    const qint64 elapsed = sinceCancel.elapsed();
    if (server)
        server->finish();

    EXPECT_TRUE(stepReached) << "the client never reached the step";
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(maskPort(result.reason).replace(QString::number(port), QStringLiteral("*")), c.reason);
    EXPECT_LT(elapsed, kReturnWithinMs);
    EXPECT_EQ(local.contents(), InitialFile(kEarlierCopy));
    EXPECT_EQ(local.entries(), QStringList{kLocalName});
}

INSTANTIATE_TEST_SUITE_P(Cases, FetchFileCancel, ::testing::ValuesIn(kCancelCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
