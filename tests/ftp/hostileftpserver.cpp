#include "tests/ftp/hostileftpserver.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <optional>
#include <vector>

namespace kptest {

namespace {

// Longest wait for the client to open the control connection.
constexpr int kAcceptWaitMs = 5000;
// Longest wait for the client's next move (a command, reading, closing a connection).
constexpr int kIdleWaitMs = 10000;
// Longest wait for a data connection to the client's port to be established.
constexpr int kConnectWaitMs = 2000;
// Bounds of an endless reply: it stops after this long or this many bytes, whatever the client does.
constexpr int kMaxStreamMs = 30000;
constexpr qint64 kMaxStreamBytes = 256 * 1024 * 1024;
// Bytes written at a time by a fast endless reply.
constexpr qsizetype kStreamChunk = 64 * 1024;

const QHostAddress kStrangerAddress(QStringLiteral("127.0.0.2"));

bool connected(const QTcpSocket& socket)
{
    return socket.state() == QAbstractSocket::ConnectedState;
}

// Writes and waits until the bytes have left; false when the connection is gone.
bool send(QTcpSocket& socket, const QByteArray& bytes)
{
    if (!connected(socket) || socket.write(bytes) != bytes.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kIdleWaitMs))
            return false;
    }
    return connected(socket);
}

// Waits until the client closes the connection, discarding what it sends. True when it did.
bool waitUntilClosedByClient(QTcpSocket& socket)
{
    const QDeadlineTimer deadline(kIdleWaitMs);
    while (connected(socket) && !deadline.hasExpired()) {
        socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        socket.readAll();
    }
    return !connected(socket);
}

std::unique_ptr<QTcpSocket> newSocket()
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->setProxy(QNetworkProxy::NoProxy);
    return socket;
}

class Session
{
public:
    Session(const HostileScript& script, QTcpSocket& control, HostileRecord& record)
        : script_(script), control_(control), record_(record)
    {
    }

    void run()
    {
        if (!greet())
            return;
        while (const std::optional<QByteArray> line = readCommand()) {
            record_.commands.append(*line);
            if (!answer(*line))
                return;
        }
    }

private:
    bool greet()
    {
        switch (script_.fault) {
        case Fault::EndlessReplyLine:
            stream("220 ", [](qint64) { return QByteArray(kStreamChunk, 'x'); }, {});
            return false;
        case Fault::DrippingReplyLine:
            stream(
                "220 ", [](qint64) { return QByteArray("x"); }, script_.drip);
            return false;
        case Fault::EndlessMultiLineReply:
            stream("220-Welcome\r\n", [](qint64) { return QByteArray("220-and more\r\n").repeated(1000); },
                   {});
            return false;
        case Fault::DrippingMultiLineReply:
            stream(
                "220-Welcome\r\n", [](qint64 i) { return "220-line " + QByteArray::number(i) + "\r\n"; },
                script_.drip);
            return false;
        default:
            return reply(kGreeting, "220 Hostile server ready\r\n");
        }
    }

    // Sends `start`, then what `next` gives, again and again, until the client closes the
    // connection or a bound is reached. The client must give up long before.
    template <typename Next> void stream(const QByteArray& start, Next next, std::chrono::milliseconds pause)
    {
        const QDeadlineTimer deadline(kMaxStreamMs);
        if (!send(control_, start))
            return;
        for (qint64 i = 0; record_.streamed < kMaxStreamBytes && !deadline.hasExpired(); ++i) {
            const QByteArray bytes = next(i);
            if (!send(control_, bytes))
                break;
            record_.streamed += bytes.size();
            if (pause.count() > 0) {
                control_.waitForReadyRead(int(pause.count())); // a pause that notices a close
                control_.readAll();
            }
        }
        record_.clientClosedControl = waitUntilClosedByClient(control_);
    }

    bool garbageAt(const QByteArray& what) const
    {
        return script_.fault == Fault::Garbage && script_.garbageAt == what;
    }

    // Sends the reply to `what`, or the script's garbage when it names `what`.
    bool reply(const QByteArray& what, const QByteArray& normal)
    {
        return send(control_, garbageAt(what) ? script_.garbage : normal);
    }

    // Plays the reply to one command; false when the session is over.
    bool answer(const QByteArray& line)
    {
        const qsizetype blank = line.indexOf(' ');
        const QByteArray verb = (blank < 0 ? line : line.left(blank)).toUpper();
        const QByteArray argument = blank < 0 ? QByteArray() : line.mid(blank + 1);
        if (verb == "USER")
            return reply(verb, "331 Send password\r\n");
        if (verb == "PASS")
            return reply(verb, "230 Logged in\r\n");
        if (verb == "TYPE")
            return reply(verb, "200 Type set to A\r\n");
        if (verb == "CWD")
            return reply(verb, "250 Directory changed\r\n");
        if (verb == "PORT") {
            takePortArgument(argument);
            if (!reply(verb, "200 PORT command successful\r\n"))
                return false;
            // Strangers connect to the announced port at once, before the real connection.
            if (script_.fault == Fault::StrangersFirst)
                connectStrangers();
            return true;
        }
        if (verb == "RETR") {
            if (!reply(verb, "150 Opening data connection\r\n"))
                return false;
            return garbageAt(verb) || transfer(); // after garbage, wait for the client to close
        }
        return send(control_, "502 Command not implemented\r\n");
    }

    std::optional<QByteArray> readCommand()
    {
        while (!control_.canReadLine()) {
            if (!connected(control_)) {
                record_.clientClosedControl = true;
                return std::nullopt;
            }
            if (!control_.waitForReadyRead(kIdleWaitMs) && connected(control_))
                return std::nullopt; // the client went quiet: end the session
        }
        QByteArray line = control_.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return line;
    }

    void takePortArgument(const QByteArray& argument)
    {
        const QList<QByteArray> parts = argument.split(',');
        if (parts.size() != 6)
            return;
        dataAddress_ = QHostAddress(QString::fromLatin1(parts.mid(0, 4).join('.')));
        dataPort_ = quint16(parts[4].toInt() * 256 + parts[5].toInt());
    }

    void connectStrangers()
    {
        for (int i = 0; i < script_.strangers; ++i) {
            std::unique_ptr<QTcpSocket> stranger = newSocket();
            if (!stranger->bind(kStrangerAddress, 0))
                return;
            stranger->connectToHost(dataAddress_, dataPort_);
            if (!stranger->waitForConnected(kConnectWaitMs))
                return;
            send(*stranger, kStrangerGreeting);
            strangers_.push_back(std::move(stranger));
        }
    }

    // The data connection and what goes over it; false when the session is over.
    bool transfer()
    {
        std::unique_ptr<QTcpSocket> data = newSocket();
        data->connectToHost(dataAddress_, dataPort_);
        record_.dataConnected = data->waitForConnected(kConnectWaitMs);
        for (const std::unique_ptr<QTcpSocket>& stranger : strangers_) {
            if (waitUntilClosedByClient(*stranger))
                ++record_.strangersClosedByClient;
        }
        if (!record_.dataConnected)
            return false;

        const QByteArray& payload = script_.payload;
        switch (script_.fault) {
        case Fault::ControlClosedMidTransfer:
            send(*data, payload.left(payload.size() / 2));
            control_.disconnectFromHost();
            if (script_.closeDataToo)
                data->disconnectFromHost();
            else
                record_.clientClosedData = waitUntilClosedByClient(*data);
            return false;
        case Fault::DataStalledMidTransfer:
            send(*data, payload.left(payload.size() / 2));
            record_.clientClosedData = waitUntilClosedByClient(*data);
            return true; // the client closes the control connection next
        default:
            send(*data, payload);
            data->disconnectFromHost();
            if (data->state() != QAbstractSocket::UnconnectedState)
                data->waitForDisconnected(kIdleWaitMs);
            return reply(kFinalReply, "226 Transfer complete\r\n");
        }
    }

    const HostileScript& script_;
    QTcpSocket& control_;
    HostileRecord& record_;
    QHostAddress dataAddress_;
    quint16 dataPort_ = 0;
    std::vector<std::unique_ptr<QTcpSocket>> strangers_;
};

} // namespace

HostileFtpServer::HostileFtpServer(HostileScript script) : script_(std::move(script))
{
    std::promise<quint16> listening;
    std::future<quint16> port = listening.get_future();
    thread_ = std::thread([this, p = std::move(listening)]() mutable { run(std::move(p)); });
    port_ = port.get();
}

HostileFtpServer::~HostileFtpServer()
{
    finish();
}

HostileRecord HostileFtpServer::finish()
{
    if (thread_.joinable())
        thread_.join();
    return record_;
}

void HostileFtpServer::run(std::promise<quint16> listening)
{
    QTcpServer server;
    server.setProxy(QNetworkProxy::NoProxy);
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        listening.set_value(0);
        return;
    }
    listening.set_value(server.serverPort());
    if (!server.waitForNewConnection(kAcceptWaitMs))
        return;
    std::unique_ptr<QTcpSocket> control(server.nextPendingConnection());
    control->setParent(nullptr);
    Session(script_, *control, record_).run();
}

} // namespace kptest
