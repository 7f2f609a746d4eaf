// A hostile FTP server for tests: it plays an ordinary successful dialogue on 127.0.0.1 (port
// chosen by the system) except for one fault: a reply line that never ends, a multi-line reply
// that never closes (either as fast as the client takes it or dripping), garbage instead of a
// reply, the control connection closed in the middle of the transfer, the data stopping in the
// middle or trickling a byte at a time, or data connections from 127.0.0.2 before the real one. It runs on
// its own thread and every wait and every endless stream is bounded, so a client that misbehaves fails a test
// instead of hanging it. It runs on the shared test FTP server (tests/servers/ftptestserver.h).
#pragma once

#include "testing/ftptestserver.h"

#include <QByteArray>
#include <QList>
#include <chrono>

namespace kptest {

enum class Fault {
    None,                     // an ordinary, complete exchange
    EndlessReplyLine,         // the greeting "220 xxxx..." never ends, as fast as the client reads
    DrippingReplyLine,        // the same, one byte at a time with a pause between
    EndlessMultiLineReply,    // the greeting "220-..." gets line after line, never its last line
    DrippingMultiLineReply,   // the same, one line at a time with a pause between
    Garbage,                  // `garbage` instead of the reply named by `garbageAt`
    ControlClosedMidTransfer, // half the file, then the control connection closes
    DataStalledMidTransfer,   // half the file, then nothing more, the data connection left open
    TricklingData,            // the file a byte at a time with the drip's pause between
    StrangersFirst,           // `strangers` data connections from 127.0.0.2 before the real one
};

// What `garbageAt` may name besides a command's verb ("USER", "RETR", ...).
inline const QByteArray kGreeting = "greeting";
inline const QByteArray kFinalReply = "final";

// Bytes a stranger sends on its data connection; they must never reach the file.
inline const QByteArray kStrangerGreeting = "STRANGER BYTES\r\n";

struct HostileScript
{
    Fault fault = Fault::None;
    QByteArray payload;                  // the remote file
    QByteArray garbage;                  // for Fault::Garbage: sent as is, no line end added
    QByteArray garbageAt;                // kGreeting, a command's verb, or kFinalReply
    bool closeDataToo = false;           // for ControlClosedMidTransfer: the data connection closes too
    int strangers = 1;                   // for StrangersFirst
    std::chrono::milliseconds drip{100}; // the pause of the dripping faults
};

struct HostileRecord
{
    QList<QByteArray> commands;       // command lines received, without line ends
    qint64 streamed = 0;              // bytes of an endless reply that reached the client's socket
    bool clientClosedControl = false; // the client closed the control connection
    bool clientClosedData = false;    // the client closed the real data connection (stalled case)
    int strangersClosedByClient = 0;  // stranger connections the client closed
    bool dataConnected = false;       // the real data connection was established
};

class HostileFtpServer
{
public:
    explicit HostileFtpServer(HostileScript script);
    HostileFtpServer(const HostileFtpServer&) = delete;
    HostileFtpServer& operator=(const HostileFtpServer&) = delete;

    quint16 port() const { return server_.port(); }

    // Waits (bounded) for the session to end and returns what the server saw.
    HostileRecord finish();

private:
    FtpTestServer server_;
};

} // namespace kptest
