// The window while a hostile server holds the download: the window thread keeps handling events
// (timers, the cursor readout), the press ends with the download's reason in the notice, and the
// last good copy of the report is shown and left unchanged. What the server sent shows in the
// notice as plain text with its control characters escaped. Closed while such a server holds the
// download, the window stops the download and is gone at once, leaving the copy as it was.
#include "platform/application.h"
#include "testing/hostileftpserver.h"
#include "testing/scriptedftpserver.h"
#include "tests/common/failurerecorder.h"
#include "tests/common/testsupport.h"
#include "tests/ftp/qtprinters.h"
#include "tests/viewer/viewertestsupport.h"
#include "viewer/form1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

// How often the window thread is probed while the download runs.
constexpr int kProbeIntervalMs = 20;
// The sample report's points.
constexpr int kSamplePoints = 240;

struct HostileWindowCase
{
    const char* name;
    kptest::Fault fault;
    kp::FtpLimits limits;
    const char* reason; // the reason the notice gives
};

void PrintTo(const HostileWindowCase& c, std::ostream* out)
{
    *out << c.name;
}

const HostileWindowCase kCases[] = {
    {"DataStops",
     kptest::Fault::DataStalledMidTransfer,
     {5s, 5s, 5s, 1s},
     "The download failed: the data transfer stalled: no data for 1 s."},
    {"ReplyDrips",
     kptest::Fault::DrippingMultiLineReply,
     {1s, 5s, 5s, 5s},
     "The download failed: waiting for the greeting: no reply within 1 s."},
    {"ControlClosedMidTransfer",
     kptest::Fault::ControlClosedMidTransfer,
     {5s, 5s, 5s, 1s},
     "The download failed: the data transfer stalled: no data for 1 s."},
};

class HostileServerWindow : public ::testing::TestWithParam<HostileWindowCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(workDir_.isValid()); }

    QString localCopy() const { return workDir_.filePath(QStringLiteral("DGD.txt")); }

    QStringList failures_;

private:
    kptest::FailureRecorder recorder_{failures_};
    QTemporaryDir workDir_;
};

TEST_P(HostileServerWindow, StaysResponsiveAndKeepsTheLastGoodCopy)
{
    const HostileWindowCase& c = GetParam();
    const QByteArray earlier = kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt")));
    ASSERT_TRUE(kptest::writeAll(localCopy(), earlier));
    kptest::HostileScript script;
    script.fault = c.fault;
    script.payload = QByteArray(earlier).replace("2026", "2027");
    kptest::HostileFtpServer server(script);
    ASSERT_NE(server.port(), 0);

    ViewerSettings settings = kptest::viewerSettings(localCopy(), server.port());
    settings.source.ftp.limits = c.limits;
    TForm1 form(settings);
    form.show();

    // Counts the window thread's timer ticks that fall while the download runs.
    int ticksWhileDownloading = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (form.isDownloading())
            ++ticksWhileDownloading;
    });
    probe.start(kProbeIntervalMs);

    QSignalSpy finished(&form, &TForm1::loadFinished);
    form.Button1->click();
    ASSERT_TRUE(form.isDownloading());
    EXPECT_FALSE(form.Button1->isEnabled());
    // The cursor readout answers while the download runs.
    kptest::movePointer(form.ch, form.ch->plotRect().center());
    EXPECT_TRUE(form.isDownloading());
    EXPECT_TRUE(form.sb->panelText(0).startsWith(QStringLiteral("X= ")))
        << form.sb->panelText(0).toStdString();
    // A second press while the first runs starts nothing.
    form.Button1->click();

    ASSERT_TRUE(finished.wait(kptest::kLoadWaitMs));
    QApplication::processEvents();
    server.finish();

    EXPECT_GT(ticksWhileDownloading, 0);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(form.Button1->isEnabled());
    EXPECT_TRUE(form.notice().startsWith(QLatin1String(c.reason))) << form.notice().toStdString();
    EXPECT_TRUE(form.notice().contains(QStringLiteral("Showing the copy of DGD.txt")))
        << form.notice().toStdString();
    EXPECT_TRUE(failures_.isEmpty()) << failures_.join(" | ").toStdString();
    EXPECT_EQ(form.Series1->count(), kSamplePoints);
    EXPECT_TRUE(form.Memo1->toPlainText().startsWith(QStringLiteral("15.11.2026 - ")));
    EXPECT_TRUE(kptest::readAll(localCopy()) == earlier) << "the last good copy changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileServerWindow, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Text from the server in the notice, with a terminal's escape sequences and markup: a body that
// is no report, and a refusing greeting. The notice is plain text, so the markup shows as the
// server wrote it, and every control character is escaped. The forecast's notice, which names
// what its server sent as well, is plain text too.
struct ServerTextCase
{
    const char* name;
    std::function<kptest::FtpScript()> script;
    const char* shown; // in the notice
};

void PrintTo(const ServerTextCase& c, std::ostream* out)
{
    *out << c.name;
}

const ServerTextCase kServerTextCases[] = {
    {"RefusedBody",
     [] {
         kptest::FtpScript script;
         script.payload = "<b>bold</b> \x1b[31mred <a href=\"https://e.org\">link</a>\r\n";
         return script;
     },
     "The download failed: the server sent something that is not a report: <b>bold</b> \\x1b[31mred "
     "<a href=\"https://e.org\">link</a>."},
    {"RefusingGreeting",
     [] {
         kptest::FtpScript script;
         script.greeting = "421 <i>closing</i>\x1b]0;owned\x07";
         return script;
     },
     "The download failed: the server refused the connection: 421 <i>closing</i>\\x1b]0;owned\\x07."},
};

class ServerTextWindow : public ::testing::TestWithParam<ServerTextCase>
{
};

TEST_P(ServerTextWindow, NoticeIsPlainTextWithControlsEscaped)
{
    const ServerTextCase& c = GetParam();
    QStringList failures;
    kptest::FailureRecorder recorder(failures);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString local = dir.filePath(QStringLiteral("DGD.txt"));
    const QByteArray earlier = kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt")));
    ASSERT_TRUE(kptest::writeAll(local, earlier));
    kptest::ScriptedFtpServer server(c.script());
    ASSERT_NE(server.port(), 0);

    TForm1 form(kptest::viewerSettings(local, server.port()));
    form.show();
    QSignalSpy finished(&form, &TForm1::loadFinished);
    form.Button1->click();
    ASSERT_TRUE(finished.wait(kptest::kLoadWaitMs));
    server.finish();

    const auto* notice = form.findChild<QLabel*>(QStringLiteral("notice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->textFormat(), Qt::PlainText);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().startsWith(QLatin1String(c.shown))) << notice->text().toStdString();
    for (const QChar ch : notice->text()) {
        if (ch != QLatin1Char('\n')) {
            EXPECT_NE(ch.category(), QChar::Other_Control)
                << "a raw control character U+" << std::hex << int(ch.unicode());
        }
    }
    const auto* forecastNotice = form.findChild<QLabel*>(QStringLiteral("forecastNotice"));
    ASSERT_NE(forecastNotice, nullptr);
    EXPECT_EQ(forecastNotice->textFormat(), Qt::PlainText);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
    EXPECT_TRUE(kptest::readAll(local) == earlier) << "the copy changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerTextWindow, ::testing::ValuesIn(kServerTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// How long the server holds the download before the window is closed.
constexpr int kHoldMs = 400;
// The window must be gone this soon after the close: far below the fixed limits (a minute and
// more), and loose enough for a sanitizer build on a busy machine.
constexpr qint64 kGoneWithinMs = 5000;

// A server that holds a download with the fixed (long) limits; it lives as long as the handle.
struct HoldingServer
{
    std::shared_ptr<void> handle;
    quint16 port = 0;
};

struct CloseCase
{
    const char* name;
    std::function<HoldingServer(const QByteArray& payload)> start;
};

void PrintTo(const CloseCase& c, std::ostream* out)
{
    *out << c.name;
}

template <typename Server, typename Script> HoldingServer holding(Script script)
{
    auto server = std::make_shared<Server>(std::move(script));
    return {server, server->port()};
}

const CloseCase kCloseCases[] = {
    {"SilentServer",
     [](const QByteArray& payload) {
         kptest::FtpScript script;
         script.greeting = kptest::kNoReply;
         script.payload = payload;
         return holding<kptest::ScriptedFtpServer>(script);
     }},
    {"DrippingReply",
     [](const QByteArray& payload) {
         kptest::HostileScript script;
         script.fault = kptest::Fault::DrippingMultiLineReply;
         script.payload = payload;
         return holding<kptest::HostileFtpServer>(script);
     }},
    {"StalledMidData",
     [](const QByteArray& payload) {
         kptest::HostileScript script;
         script.fault = kptest::Fault::DataStalledMidTransfer;
         script.payload = payload;
         return holding<kptest::HostileFtpServer>(script);
     }},
    {"DataConnectionNeverComes",
     [](const QByteArray& payload) {
         kptest::FtpScript script;
         script.dataOpen = kptest::DataOpen::Never;
         script.payload = payload;
         return holding<kptest::ScriptedFtpServer>(script);
     }},
};

class CloseMidDownload : public ::testing::TestWithParam<CloseCase>
{
};

TEST_P(CloseMidDownload, WindowGoesAtOnceAndTheCopyStays)
{
    QStringList failures;
    kptest::FailureRecorder recorder(failures);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString local = dir.filePath(QStringLiteral("DGD.txt"));
    const QByteArray earlier = kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt")));
    ASSERT_TRUE(kptest::writeAll(local, earlier));
    const HoldingServer server = GetParam().start(QByteArray(earlier).replace("2026", "2027"));
    ASSERT_NE(server.port, 0);

    // The fixed limits (a minute and more): only the close can end the download this soon.
    ViewerSettings settings = kptest::viewerSettings(local, server.port);
    auto form = std::make_unique<TForm1>(settings);
    QSignalSpy finished(form.get(), &TForm1::loadFinished);
    form->show();
    form->Button1->click();
    ASSERT_TRUE(form->isDownloading());
    QTest::qWait(kHoldMs);
    ASSERT_TRUE(form->download().isRunning()) << "the server did not hold the download";

    QElapsedTimer clock;
    clock.start();
    form->close();
    EXPECT_FALSE(form->download().isRunning()) << "the worker still runs after the close";
    EXPECT_FALSE(form->isDownloading());
    form.reset();
    EXPECT_LT(clock.elapsed(), kGoneWithinMs);

    QApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
    // Beside the copy only the settings file, where the window keeps its geometry as it closes.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("DGD.txt"), QStringLiteral("kpviewer.conf")}))
        << "a temporary file was left";
    EXPECT_TRUE(kptest::readAll(local) == earlier) << "the copy changed";
}

INSTANTIATE_TEST_SUITE_P(Servers, CloseMidDownload, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
