// The harness of the Python helper servers: the port a helper reports is the one it serves on,
// a helper that reports no port fails to start and is not left running, and no helper outlives
// the process that started it, whether that process ends (the helper's standard input closes)
// or is killed (the kernel kills the helper with it).
#include "testing/pythonhelper.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace std::chrono_literals;

// Longest wait for a helper to answer, or to be gone.
constexpr int kWaitMs = 5000;
constexpr int kPollMs = 20;

// A helper that answers each connection with its process id. It ends by itself after a minute,
// so a harness that fails to stop it leaves nothing behind for long. With "--no-stdin-watch" it
// reports its port without loopbackhelper, so only the kernel's parent-death signal ends it.
const QByteArray kGreeter = R"(import os, signal, socket, sys
signal.alarm(60)
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
if "--no-stdin-watch" in sys.argv:
    print(s.getsockname()[1], flush=True)
else:
    import loopbackhelper
    loopbackhelper.announce(s.getsockname()[1])
while True:
    c, _ = s.accept()
    c.sendall(b"%d\n" % os.getpid())
    c.close()
)";

class Scripts
{
public:
    // Writes a script into the scratch folder and returns its path.
    QString write(const QString& name, const QByteArray& text)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        return path;
    }

private:
    QTemporaryDir dir_;
};

// What the server on a loopback port says first; nullopt when nothing answers.
std::optional<QByteArray> firstLineFrom(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(kWaitMs))
        return std::nullopt;
    const QDeadlineTimer deadline(kWaitMs);
    while (!socket.canReadLine() && socket.state() == QAbstractSocket::ConnectedState &&
           !deadline.hasExpired())
        socket.waitForReadyRead(kPollMs);
    return socket.readLine().trimmed();
}

bool refusesConnections(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return !socket.waitForConnected(kWaitMs) && socket.error() == QAbstractSocket::ConnectionRefusedError;
}

// True when no process has the id, or only a zombie that nobody has reaped yet.
bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(") ");
    return end >= 0 && end + 2 < line.size() && (line[end + 2] == 'Z' || line[end + 2] == 'X');
}

bool goneWithinWait(qint64 pid)
{
    const QDeadlineTimer deadline(kWaitMs);
    while (!processGone(pid) && !deadline.hasExpired())
        QThread::msleep(kPollMs);
    return processGone(pid);
}

TEST(PythonHelper, EachHelperReportsThePortItServesOn)
{
    Scripts scripts;
    const QString greeter = scripts.write(QStringLiteral("greeter.py"), kGreeter);
    kptest::PythonHelper first;
    kptest::PythonHelper second;
    ASSERT_TRUE(first.start(greeter)) << first.log().toStdString();
    ASSERT_TRUE(second.start(greeter)) << second.log().toStdString();

    EXPECT_NE(first.port(), second.port());
    for (const kptest::PythonHelper* helper : {&first, &second}) {
        EXPECT_TRUE(helper->isRunning());
        EXPECT_EQ(firstLineFrom(helper->port()), QByteArray::number(helper->processId()));
    }

    const quint16 port = first.port();
    first.stop();
    EXPECT_FALSE(first.isRunning());
    EXPECT_TRUE(refusesConnections(port));
    EXPECT_EQ(firstLineFrom(second.port()), QByteArray::number(second.processId()));
}

struct FailedStart
{
    const char* name;
    QByteArray script;
    std::chrono::milliseconds limit;
    QString reason;   // how log() begins
    QString logged{}; // what the script's own error output must contain, if anything
};

void PrintTo(const FailedStart& c, std::ostream* out)
{
    *out << c.name;
}

const FailedStart kFailedStarts[] = {
    {"EndsWithoutAPort", "import sys\nsys.exit(3)\n", kptest::PythonHelper::kStartLimit,
     QStringLiteral("the helper ended (exit code 3) without reporting its port")},
    {"DoesNotCompile", "def (:\n", kptest::PythonHelper::kStartLimit,
     QStringLiteral("the helper ended (exit code 1) without reporting its port"),
     QStringLiteral("SyntaxError")},
    {"FirstLineIsNotAPort", "import time\nprint('ready', flush=True)\ntime.sleep(60)\n",
     kptest::PythonHelper::kStartLimit, QStringLiteral("the helper's first line is not a port: \"ready\"")},
    {"PortOutOfRange", "import time\nprint(70000, flush=True)\ntime.sleep(60)\n",
     kptest::PythonHelper::kStartLimit, QStringLiteral("the helper's first line is not a port: \"70000\"")},
    {"SilentPastTheLimit", "import time\ntime.sleep(60)\n", 300ms,
     QStringLiteral("the helper reported no port within 300 ms")},
};

class PythonHelperStart : public ::testing::TestWithParam<FailedStart>
{
};

TEST_P(PythonHelperStart, FailsWithAReasonAndLeavesNothingRunning)
{
    const FailedStart& c = GetParam();
    Scripts scripts;
    kptest::PythonHelper helper;

    EXPECT_FALSE(helper.start(scripts.write(QStringLiteral("helper.py"), c.script), {}, c.limit));

    EXPECT_FALSE(helper.isRunning());
    EXPECT_EQ(helper.port(), 0);
    const QString log = helper.log();
    EXPECT_TRUE(log.startsWith(c.reason)) << log.toStdString();
    EXPECT_TRUE(log.contains(c.logged)) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, PythonHelperStart, ::testing::ValuesIn(kFailedStarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PythonHelper, HelperEndsWhenItsStandardInputCloses)
{
    Scripts scripts;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(
        QStringLiteral("PYTHONPATH"),
        QFileInfo(kptest::helperScriptPath(QStringLiteral("loopbackhelper.py"))).absolutePath());
    process.setProcessEnvironment(environment);
    process.start(kptest::kPython3, {scripts.write(QStringLiteral("greeter.py"), kGreeter)});
    ASSERT_TRUE(process.waitForStarted(kWaitMs));
    const QDeadlineTimer deadline(kWaitMs);
    while (!process.canReadLine() && process.state() == QProcess::Running && !deadline.hasExpired())
        process.waitForReadyRead(kPollMs);
    const quint16 port = process.readLine().trimmed().toUShort();
    ASSERT_NE(port, 0) << process.readAllStandardError().toStdString();
    ASSERT_TRUE(firstLineFrom(port).has_value());

    process.closeWriteChannel();

    EXPECT_TRUE(process.waitForFinished(kWaitMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(refusesConnections(port));
}

TEST(PythonHelper, HelperDiesWithAKilledParent)
{
    Scripts scripts;
    QProcess parent;
    parent.start(QStringLiteral(KP_HELPER_PARENT),
                 {scripts.write(QStringLiteral("greeter.py"), kGreeter), QStringLiteral("--no-stdin-watch")});
    ASSERT_TRUE(parent.waitForStarted(kWaitMs));
    const QDeadlineTimer deadline(kptest::PythonHelper::kStartLimit);
    while (!parent.canReadLine() && parent.state() == QProcess::Running && !deadline.hasExpired())
        parent.waitForReadyRead(kPollMs);
    const QList<QByteArray> report = parent.readLine().trimmed().split(' ');
    ASSERT_EQ(report.size(), 2) << parent.readAllStandardError().toStdString();
    const qint64 helperPid = report[0].toLongLong();
    const quint16 port = report[1].toUShort();
    ASSERT_GT(helperPid, 0);
    ASSERT_EQ(firstLineFrom(port), report[0]); // the helper serves while its parent lives

    parent.kill(); // SIGKILL: no destructor of the parent runs
    ASSERT_TRUE(parent.waitForFinished(kWaitMs));

    EXPECT_TRUE(goneWithinWait(helperPid));
    EXPECT_TRUE(refusesConnections(port));
}

} // namespace
