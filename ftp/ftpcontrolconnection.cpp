/*
 * Sends a command, waits until it has left, then collects bytes into the reply reader until a
 * whole reply is there. The command method joins send and expectReply, and expectReply adds the
 * check of the code to readReply. No event loop runs, so data moves only inside the waitFor calls,
 * and each loop checks for cancel, connection state and deadline between them. The reader persists
 * across calls, so replies that arrive together are kept for later reads.
 */
#include "ftp/ftpcontrolconnection.h"

#include "ftp/ftpconnect.h"
#include "ftp/hostlookup.h"
#include "transfer/printabletext.h"

#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <algorithm>

namespace kp {

namespace {

// Bytes taken from the socket at a time; the reader never holds more than one such chunk of
// replies beyond the one being waited for.
constexpr qint64 kReadChunk = 4096;
// Longest wait for the last bytes to leave when the connection is closed.
constexpr int kCloseWaitMs = 1000;
// How much of a command a reason shows.
constexpr qsizetype kShownCommandLength = 200;

// The next wait: what is left of the deadline, at most one cancel-check slice.
int sliceMs(const QDeadlineTimer& deadline)
{
    // The lower bound keeps a negative value out of the Qt wait functions, which would take it as
    // no time limit.
    return static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 0, kCancelCheckInterval.count()));
}

} // namespace

FtpControlConnection::FtpControlConnection(const FtpLimits& limits, const CancelToken* cancel)
    : limits_(limits), cancel_(cancel)
{
    // Keeps an application-wide proxy setting from applying to this socket.
    socket_.setProxy(QNetworkProxy::NoProxy);
}

FtpControlConnection::~FtpControlConnection()
{
    close();
}

FtpResult FtpControlConnection::open(const QString& host, quint16 port)
{
    const QString where = QStringLiteral("%1:%2").arg(host, QString::number(port));
    QHostAddress address;
    // Lookup and connect each get the full limit, so with the default of 30 s opening may take up
    // to 60 s.
    if (FtpResult found = lookupIPv4(host, limits_.connect, cancel_, &address); !found.ok())
        return found;
    // connectWithin converts the address with toIPv4Address, which gives 0 for one that has no
    // IPv4 form, so others are turned away here.
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return FtpResult::failure(QStringLiteral("could not connect to %1: not an IPv4 address").arg(where));

    return connectWithin(socket_, address, port, limits_.connect, cancel_, where);
}

FtpResult FtpControlConnection::command(const QByteArray& command, std::initializer_list<int> accepted,
                                        FtpReply* reply)
{
    if (FtpResult sent = send(command); !sent.ok())
        return sent;
    return expectReply(shown(command), accepted, reply);
}

FtpResult FtpControlConnection::expectReply(const QString& what, std::initializer_list<int> accepted,
                                            FtpReply* reply)
{
    FtpReply received;
    if (FtpResult read = readReply(QStringLiteral("the reply to %1").arg(what), &received); !read.ok())
        return read;
    const bool isAccepted = std::find(accepted.begin(), accepted.end(), received.code) != accepted.end();
    // Taken before the move below empties the received reply.
    const QString summary = received.summary();
    // Stored before the code is judged, so the caller can look at a refused reply too. When the
    // read itself fails, the caller's reply stays untouched.
    if (reply)
        *reply = std::move(received);
    if (!isAccepted)
        return FtpResult::failure(QStringLiteral("the server refused %1: %2").arg(what, summary));
    return FtpResult::success();
}

FtpResult FtpControlConnection::readReply(const QString& awaited, FtpReply* reply)
{
    const QString waiting = QStringLiteral("waiting for %1").arg(awaited);
    // One deadline for the whole reply, not renewed by arriving bytes: a multi-line reply that
    // trickles in must still be complete within it.
    const QDeadlineTimer deadline(limits_.reply);
    char chunk[kReadChunk];
    // When "120" and "220" came in one chunk, the second call finds its reply here and returns
    // without touching the socket.
    while (!reader_.hasReply()) {
        // Looked at before anything is read: a reply that drips must not hold the exchange past
        // a cancel or the download's overall limit.
        if (isCancelled(cancel_))
            return FtpResult::failure(QStringLiteral("%1: %2").arg(waiting, stopReason(cancel_)));
        if (socket_.bytesAvailable() > 0) {
            const qint64 n = socket_.read(chunk, sizeof chunk);
            if (n > 0 && !reader_.feed(QByteArrayView(chunk, n)))
                return FtpResult::failure(QStringLiteral("%1: %2").arg(waiting, reader_.error()));
            continue;
        }
        // Reached only when no bytes are left to read, so a last reply sent just before the server
        // closed is still delivered.
        if (socket_.state() != QAbstractSocket::ConnectedState) {
            if (socket_.error() == QAbstractSocket::RemoteHostClosedError)
                return FtpResult::failure(
                    QStringLiteral("%1: the server closed the connection").arg(waiting));
            return FtpResult::failure(
                QStringLiteral("%1: the connection broke: %2").arg(waiting, socket_.errorString()));
        }
        if (deadline.hasExpired())
            return FtpResult::failure(
                QStringLiteral("%1: no reply within %2").arg(waiting, formatLimit(limits_.reply)));
        // A false return is a time-out or a closed connection; the next round tells which.
        socket_.waitForReadyRead(sliceMs(deadline));
    }
    *reply = reader_.takeReply();
    return FtpResult::success();
}

void FtpControlConnection::close()
{
    if (socket_.state() == QAbstractSocket::UnconnectedState)
        return;
    // A cancelled exchange must not spend up to another second on flushing, so unsent bytes are
    // dropped.
    if (isCancelled(cancel_)) {
        socket_.abort();
        return;
    }
    socket_.disconnectFromHost();
    // With nothing left to write the socket may already be unconnected, and then there is nothing
    // to wait for. If the wait runs out, abort forces the close.
    if (socket_.state() != QAbstractSocket::UnconnectedState && !socket_.waitForDisconnected(kCloseWaitMs))
        socket_.abort();
}

QString FtpControlConnection::shown(const QByteArray& command)
{
    // Tests for the exact prefix that FtpClient::login puts before the password, so the two must
    // change together.
    const QByteArray visible = command.startsWith("PASS ") ? QByteArray("PASS") : command;
    return QLatin1Char('"') + printableText(visible, kShownCommandLength) + QLatin1Char('"');
}

FtpResult FtpControlConnection::send(const QByteArray& command)
{
    // The server would read a line break inside a name as the end of the command and the rest as
    // another one, and later replies would no longer match their commands. Checked before writing,
    // so nothing of a rejected command is sent.
    if (command.contains('\r') || command.contains('\n'))
        return FtpResult::failure(
            QStringLiteral("could not send %1: it contains a line break").arg(shown(command)));
    const QByteArray line = command + "\r\n";
    // This only queues the line in the socket's buffer; the loop below gets it out.
    if (socket_.write(line) != line.size()) {
        return FtpResult::failure(
            QStringLiteral("could not send %1: %2").arg(shown(command), socket_.errorString()));
    }
    // Separate from the deadline in readReply: with the default of 60 s, one command may take up
    // to 120 s, sending and reply together.
    const QDeadlineTimer deadline(limits_.reply);
    while (socket_.bytesToWrite() > 0) {
        if (isCancelled(cancel_))
            return FtpResult::failure(
                QStringLiteral("could not send %1: %2").arg(shown(command), stopReason(cancel_)));
        if (socket_.state() != QAbstractSocket::ConnectedState)
            return FtpResult::failure(
                QStringLiteral("could not send %1: %2").arg(shown(command), socket_.errorString()));
        if (deadline.hasExpired())
            return FtpResult::failure(QStringLiteral("could not send %1: not sent within %2")
                                          .arg(shown(command), formatLimit(limits_.reply)));
        socket_.waitForBytesWritten(sliceMs(deadline));
    }
    return FtpResult::success();
}

} // namespace kp
