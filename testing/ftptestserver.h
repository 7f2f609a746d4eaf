// An FTP server for tests, on 127.0.0.1 (port chosen by the system), on a thread of its own. It
// plays an ordinary dialogue from canned replies, with every fault a client must survive as an
// option: silence or a closed connection instead of a reply, garbage, a greeting that never
// ends, the data connection opened early, late or never, strangers from 127.0.0.2 connecting
// first, and a transfer cut short, stalled or followed by the server closing up. It records what
// it received and what the client closed. Every wait and every endless stream is bounded, so a
// client that misbehaves fails a test instead of hanging it.
//
// ScriptedFtpServer (a script of replies and a transcript) and HostileFtpServer (one named
// fault) are the two faces the tests use; both run on this one.
#pragma once

#include "testing/loopbackserverthread.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kptest {

// Special replies: the server stays silent, or closes the control connection.
inline const QByteArray kNoReply = "<no reply>";
inline const QByteArray kCloseControl = "<close>";

// When the server opens the data connection to the port the client announced.
enum class DataOpen {
    AfterPortReply, // as soon as "PORT" is accepted, before "RETR" (as pyftpdlib does)
    AfterRetrReply, // after the preliminary reply to "RETR"
    Never,
};

// A greeting that never ends: `start`, then next(0), next(1), ... until the client closes the
// connection or the server's own bound (time, bytes) is reached; then the session is over.
struct EndlessReply
{
    QByteArray start;
    std::function<QByteArray(qint64 index)> next;
    std::chrono::milliseconds pause{0}; // between pieces; 0: as fast as the client reads
};

// When strangers (connections from 127.0.0.2 to the client's data port) come.
enum class StrangerTiming {
    OneByOneBeforeData, // when the data connection is due, each waits for the client to close it
    AllAfterPortReply,  // all as soon as "PORT" is accepted, left open until the real one is made
};

// How the transfer ends once the payload (or half of it) is sent.
enum class DataEnd {
    Close,        // the server closes the data connection, then sends the final reply
    HoldOpen,     // the data connection stays open until the client closes it, then the final reply
    CloseControl, // the server closes the control connection; the data connection stays open
                  // until the client closes it
    CloseBoth,    // the server closes both connections
};

struct FtpServerOptions
{
    // Every reply is sent exactly as given: line ends are part of it.
    QByteArray greeting = "220 Test server ready\r\n";
    std::optional<EndlessReply> endlessGreeting; // replaces the greeting
    // The reply to each command, by its verb; an unlisted verb gets "502 Command not implemented".
    QMap<QByteArray, QByteArray> replies = {
        {"USER", "331 Send password\r\n"},           {"PASS", "230 Logged in\r\n"},
        {"TYPE", "200 Type set to A\r\n"},           {"CWD", "250 Directory changed\r\n"},
        {"PORT", "200 PORT command successful\r\n"}, {"RETR", "150 Opening data connection\r\n"},
    };
    QByteArray finalReply = "226 Transfer complete\r\n"; // after the transfer (kNoReply: none)

    DataOpen dataOpen = DataOpen::AfterRetrReply;
    int strangers = 0;
    StrangerTiming strangerTiming = StrangerTiming::OneByOneBeforeData;
    bool strangersOnly = false;                      // no real data connection after the strangers
    QByteArray strangerBytes = "STRANGER BYTES\r\n"; // what each stranger offers

    QByteArray payload;       // the remote file
    bool halfPayload = false; // only the first half of it is sent
    // The payload a byte at a time with this pause between (never long enough to stall); 0: as
    // fast as the client takes it.
    std::chrono::milliseconds trickle{0};
    DataEnd dataEnd = DataEnd::Close;

    int sessions = 1;                            // control connections served one after another
    std::chrono::milliseconds acceptWait{5000};  // for each control connection
    std::chrono::milliseconds idleWait{5000};    // for the client's next move
    std::chrono::milliseconds connectWait{2000}; // for a data connection to the client
};

// What one control connection saw.
struct FtpTestRecord
{
    QList<QByteArray> commands;       // command lines received, without line ends
    qint64 streamed = 0;              // bytes of an endless greeting that reached the client's socket
    bool clientClosedControl = false; // the client closed the control connection
    bool clientClosedData = false;    // the client closed a data connection the server held open
    int strangersClosedByClient = 0;  // stranger connections the client closed
    bool dataConnected = false;       // the real data connection was established
};

// How far the sessions have come, readable while they run.
struct FtpTestProgress
{
    std::atomic<int> commands{0};        // command lines received, in all sessions
    std::atomic<bool> payloadSent{false}; // a transfer's payload has left the server
};

class FtpTestServer
{
public:
    explicit FtpTestServer(FtpServerOptions options);
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    quint16 port() const { return thread_->port(); }

    // Waits (bounded) for the server to end its sessions and returns what each one saw.
    QList<FtpTestRecord> finish();

    // Wait (at most `wait`) until the server has received `count` commands in all, or has sent
    // a transfer's payload; false when it has not by then. A test that must act while the client
    // waits at a given step waits for the server's side of that step.
    bool waitForCommands(int count, std::chrono::milliseconds wait) const;
    bool waitForPayloadSent(std::chrono::milliseconds wait) const;

private:
    // Declared before the thread: the thread uses them until it is joined.
    const FtpServerOptions options_;
    QList<FtpTestRecord> records_;
    FtpTestProgress progress_;
    std::unique_ptr<LoopbackServerThread> thread_;
};

} // namespace kptest
