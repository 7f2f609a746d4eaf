// A scripted FTP server for tests. It listens on 127.0.0.1 (port chosen by the system), plays a
// given dialogue on its own thread and records what it received: the command lines, whether the
// client closed the control connection, and what became of the data connections it opened.
// It can open the data connection after "PORT" or after the "RETR" reply, late, never, first
// from 127.0.0.2 (a stranger the client must close), and can stall the transfer.
// Every wait is bounded, so a client that misbehaves makes a test fail, not hang.
// It runs on the shared test FTP server (tests/servers/ftptestserver.h), which also defines
// kNoReply, kCloseControl and DataOpen used in scripts.
#pragma once

#include "testing/ftptestserver.h"

#include <QByteArray>
#include <QList>
#include <QMap>

namespace kptest {

// Bytes a stranger sends on its data connection; they must never reach the file.
inline const QByteArray kStrangerBytes = "NOT FROM THE SERVER\r\n";

enum class Stranger {
    None,
    First, // a data connection from 127.0.0.2 first (after the "RETR" reply), then the real one
    Only,  // only the one from 127.0.0.2
};

struct FtpScript
{
    // Sent on accepting the control connection; lines end in CR LF (added to the last one).
    QByteArray greeting = "220 Scripted server ready";
    // The reply to each command, by its verb; an unlisted verb gets "502 Command not implemented".
    QMap<QByteArray, QByteArray> replies = {
        {"USER", "331 Send password"},           {"PASS", "230 Logged in"},
        {"TYPE", "200 Type set to A"},           {"CWD", "250 Directory changed"},
        {"PORT", "200 PORT command successful"}, {"RETR", "150 Opening data connection"},
    };
    // Sent after the data connection was closed (kNoReply: nothing is sent).
    QByteArray finalReply = "226 Transfer complete";
    DataOpen dataOpen = DataOpen::AfterRetrReply;
    Stranger stranger = Stranger::None;
    bool stall = false;  // send the payload, then keep the data connection open
    QByteArray payload;  // the remote file
};

struct FtpSessionRecord
{
    QList<QByteArray> commands;          // command lines as received, without line ends
    bool closedByClient = false;         // the client closed the control connection
    bool dataConnected = false;          // the real data connection was established
    bool strangerClosedByClient = false; // the client closed the stranger's connection
};

class ScriptedFtpServer
{
public:
    // Serves `sessions` control connections in turn, each with the same script.
    explicit ScriptedFtpServer(FtpScript script, int sessions = 1);
    ScriptedFtpServer(const ScriptedFtpServer&) = delete;
    ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;

    quint16 port() const { return server_.port(); }

    // Waits for the server to end its sessions (bounded) and returns what each one received.
    QList<FtpSessionRecord> finish();

    // See FtpTestServer: wait for the server's side of a step.
    bool waitForCommands(int count, std::chrono::milliseconds wait) const
    {
        return server_.waitForCommands(count, wait);
    }
    bool waitForPayloadSent(std::chrono::milliseconds wait) const { return server_.waitForPayloadSent(wait); }

private:
    FtpTestServer server_;
};

} // namespace kptest
