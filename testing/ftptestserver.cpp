/*
 * Plays the server's half of an FTP dialogue on a background thread. A session greets, then reads
 * a command, records it, and sends the canned reply for its verb; an accepted PORT or RETR may
 * also open the data connection, and RETR then runs the transfer. Steps that return false end the
 * session. Each session fills its own record, which may be read only after the thread is joined,
 * while the atomic progress counters can be polled from the test's thread meanwhile.
 */
#include "testing/ftptestserver.h"

#include "testing/testsockets.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>
#include <vector>

namespace kptest {

namespace {

using namespace std::chrono_literals;

// Bounds of an endless greeting: it stops after this long or this many bytes, whatever the
// client does.
constexpr auto kMaxStreamTime = 30s;
constexpr qint64 kMaxStreamBytes = 256 * 1024 * 1024;

const QHostAddress kStrangerAddress(QStringLiteral("127.0.0.2"));

// One control connection played through the options.
class Session
{
public:
    Session(const FtpServerOptions& options, QTcpSocket& control, FtpTestRecord& record,
            FtpTestProgress& progress)
        : options_(options), control_(control), record_(record), progress_(progress)
    {
    }

    void run()
    {
        if (!greet())
            return;
        for (;;) {
            const LineRead read = readLine(control_, options_.idleWait);
            record_.clientClosedControl = read.closedByPeer;
            if (!read.line)
                return;
            record_.commands.append(*read.line);
            // Counted before the reply is sent, so waitForCommands can return while the client
            // still waits for its answer.
            ++progress_.commands;
            if (!answer(*read.line))
                return;
        }
    }

private:
    // False when the session is over.
    bool greet()
    {
        if (options_.endlessGreeting) {
            stream(*options_.endlessGreeting);
            return false;
        }
        return reply(options_.greeting);
    }

    // Sends a reply; false when the server closes the control connection instead.
    bool reply(const QByteArray& text)
    {
        if (text == kCloseControl) {
            control_.disconnectFromHost();
            return false;
        }
        if (text != kNoReply)
            send(control_, text); // a client that closed is noticed at the next read
        return true;
    }

    void stream(const EndlessReply& endless)
    {
        const QDeadlineTimer deadline(kMaxStreamTime);
        if (send(control_, endless.start)) {
            // Both bounds are checked before a piece, so the total can pass kMaxStreamBytes by up
            // to one piece. Only next() pieces are counted, not start.
            for (qint64 i = 0; record_.streamed < kMaxStreamBytes && !deadline.hasExpired(); ++i) {
                const QByteArray bytes = endless.next(i);
                if (!send(control_, bytes))
                    break;
                record_.streamed += bytes.size();
                if (endless.pause.count() > 0) {
                    control_.waitForReadyRead(int(endless.pause.count())); // a pause that notices a close
                    control_.readAll();
                }
            }
        }
        record_.clientClosedControl = waitUntilClosedByPeer(control_, options_.idleWait);
    }

    // Plays the reply to one command; false when the session is over.
    bool answer(const QByteArray& line)
    {
        const qsizetype blank = line.indexOf(' ');
        // Upper case lets "retr kp.txt" find RETR's reply, with "kp.txt" as the argument.
        const QByteArray verb = (blank < 0 ? line : line.left(blank)).toUpper();
        const QByteArray argument = blank < 0 ? QByteArray() : line.mid(blank + 1);
        const QByteArray text = options_.replies.value(verb, "502 Command not implemented\r\n");
        if (verb == "PORT")
            dataPort_ = parseHostPort(argument);
        if (!reply(text))
            return false;
        // The canned reply decides what follows: a refusal such as 502 opens nothing, and neither
        // does kNoReply, whose text starts with '<'. Strangers go first so that they reach the
        // client's port ahead of the real connection.
        if (verb == "PORT" && text.startsWith('2')) {
            if (options_.strangerTiming == StrangerTiming::AllAfterPortReply)
                connectHeldStrangers();
            if (options_.dataOpen == DataOpen::AfterPortReply)
                openDataConnection();
        }
        if (verb == "RETR" && text.startsWith('1')) {
            if (options_.dataOpen == DataOpen::AfterRetrReply)
                openDataConnection();
            // Without a data connection (Never, strangers only, or a failed connect) no final
            // reply follows, and the session goes on to the next command.
            if (data_)
                return transfer();
        }
        return true;
    }

    std::unique_ptr<QTcpSocket> connectStranger()
    {
        std::unique_ptr<QTcpSocket> stranger =
            connectFrom(kStrangerAddress, *dataPort_, options_.connectWait);
        if (stranger)
            send(*stranger, options_.strangerBytes);
        return stranger;
    }

    // Strangers that connect at once and stay until the real data connection is made.
    void connectHeldStrangers()
    {
        for (int i = 0; dataPort_ && i < options_.strangers; ++i) {
            std::unique_ptr<QTcpSocket> stranger = connectStranger();
            if (!stranger)
                return;
            heldStrangers_.push_back(std::move(stranger));
        }
    }

    void openDataConnection()
    {
        if (!dataPort_)
            return;
        if (options_.strangerTiming == StrangerTiming::OneByOneBeforeData) {
            for (int i = 0; i < options_.strangers; ++i) {
                const std::unique_ptr<QTcpSocket> stranger = connectStranger();
                if (!stranger)
                    break;
                // The stranger is destroyed at the end of each pass, so one the client leaves open
                // is dropped uncounted before the next comes.
                if (waitUntilClosedByPeer(*stranger, options_.idleWait))
                    ++record_.strangersClosedByClient;
            }
        }
        // Held strangers are then neither waited for nor counted; they stay until the session
        // ends.
        if (options_.strangersOnly)
            return;
        data_ = connectFrom(QHostAddress(), *dataPort_, options_.connectWait);
        record_.dataConnected = data_ != nullptr;
        // Each stranger gets the full idleWait, so three that the client ignores delay the
        // transfer by 15 s at the default 5000 ms.
        for (const std::unique_ptr<QTcpSocket>& stranger : heldStrangers_) {
            if (waitUntilClosedByPeer(*stranger, options_.idleWait))
                ++record_.strangersClosedByClient;
        }
        heldStrangers_.clear();
    }

    // The payload over the data connection and the end of the transfer; false when the session
    // is over.
    bool transfer()
    {
        const QByteArray& payload = options_.payload;
        // Half is rounded down: 5 bytes give 2, and 1 gives none.
        const QByteArray sent = options_.halfPayload ? payload.left(payload.size() / 2) : payload;
        if (options_.trickle.count() > 0)
            trickle(sent);
        else
            send(*data_, sent);
        progress_.payloadSent = true;
        switch (options_.dataEnd) {
        case DataEnd::Close:
            data_->disconnectFromHost();
            // The close may already be complete, and waitForDisconnected fails on an unconnected
            // socket.
            if (data_->state() != QAbstractSocket::UnconnectedState)
                data_->waitForDisconnected(int(options_.idleWait.count()));
            break;
        case DataEnd::HoldOpen:
            record_.clientClosedData = waitUntilClosedByPeer(*data_, options_.idleWait);
            break;
        case DataEnd::CloseControl:
            control_.disconnectFromHost();
            record_.clientClosedData = waitUntilClosedByPeer(*data_, options_.idleWait);
            // No final reply can follow on a closed control connection; data_ goes with the
            // session.
            return false;
        case DataEnd::CloseBoth:
            control_.disconnectFromHost();
            data_->disconnectFromHost();
            return false;
        }
        // The next RETR must not find this finished connection. dataPort_ stays, so with
        // AfterRetrReply it connects to the same port unless a new PORT came.
        data_.reset();
        return reply(options_.finalReply);
    }

    // The bytes one at a time with the trickle's pause between, until all are sent, the client
    // closes the data connection or the server's own bound is reached.
    void trickle(const QByteArray& bytes)
    {
        // At a pause of 50 ms the 30 s bound lets through about 600 bytes; a longer payload is cut
        // there.
        const QDeadlineTimer deadline(kMaxStreamTime);
        for (qsizetype i = 0; i < bytes.size() && !deadline.hasExpired(); ++i) {
            if (send(*data_, bytes.mid(i, 1)))
                data_->waitForReadyRead(int(options_.trickle.count())); // a pause that notices a close
            data_->readAll();
            if (!isConnected(*data_)) {
                record_.clientClosedData = true;
                return;
            }
        }
    }

    bool send(QTcpSocket& socket, const QByteArray& bytes)
    {
        return sendAll(socket, bytes, options_.idleWait);
    }

    const FtpServerOptions& options_;
    QTcpSocket& control_;
    FtpTestRecord& record_;
    FtpTestProgress& progress_;
    std::optional<HostPort> dataPort_;
    std::unique_ptr<QTcpSocket> data_;
    std::vector<std::unique_ptr<QTcpSocket>> heldStrangers_;
};

} // namespace

FtpTestServer::FtpTestServer(FtpServerOptions options) : options_(std::move(options))
{
    // Started last, when the members the handler reaches through this exist. The Session is a
    // temporary, so its data sockets are closed before its record is appended.
    thread_ = std::make_unique<LoopbackServerThread>(options_.sessions, options_.acceptWait,
                                                     [this](QTcpSocket& control, int) {
                                                         FtpTestRecord record;
                                                         Session(options_, control, record, progress_).run();
                                                         records_.append(record);
                                                     });
}

FtpTestServer::~FtpTestServer()
{
    finish();
}

QList<FtpTestRecord> FtpTestServer::finish()
{
    // records_ has no lock: the join keeps this read from racing with the handler's append.
    thread_->join();
    return records_;
}

namespace {

// Polls `reached` until it holds or `wait` has passed.
bool pollUntil(const std::function<bool()>& reached, std::chrono::milliseconds wait)
{
    constexpr auto kPollInterval = 10ms;
    const QDeadlineTimer deadline(wait);
    // The condition is tested before the deadline, so a wait of 0 still gets one look.
    while (!reached()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollInterval.count());
    }
    return true;
}

} // namespace

bool FtpTestServer::waitForCommands(int count, std::chrono::milliseconds wait) const
{
    // The count runs on across sessions: after a first session of 6 commands, the second's first
    // is number 7.
    return pollUntil([&] { return progress_.commands >= count; }, wait);
}

bool FtpTestServer::waitForPayloadSent(std::chrono::milliseconds wait) const
{
    // The flag is never reset, so after one transfer this returns at once.
    return pollUntil([&] { return progress_.payloadSent.load(); }, wait);
}

} // namespace kptest
