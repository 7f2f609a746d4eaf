/*
 * Plays a scripted FTP server on its own thread, so that a test can run a client against fixed
 * replies and then check what the client did. The constructor starts the thread and waits for the
 * port; run then serves control connections one after another, each through a Session that answers
 * commands from the script and connects to the port the client announced with PORT. The server
 * thread fills the records, and finish joins it before handing them out. Each socket wait has a
 * time limit, so a silent client ends its session.
 */
#include "tests/ftp/scriptedftpserver.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <memory>
#include <optional>

namespace kptest {

namespace {

// Longest wait for the client to open the control connection.
constexpr int kAcceptWaitMs = 5000;
// Longest wait for the client's next move (a command, closing a connection).
constexpr int kIdleWaitMs = 5000;
// Longest wait for a data connection to the client's announced port to be established.
constexpr int kConnectWaitMs = 2000;

const QHostAddress kStrangerAddress(QStringLiteral("127.0.0.2"));

// One control connection played through the script.
class Session
{
public:
    // Only references are kept: the script, the socket and the record must outlive the session.
    Session(const FtpScript& script, QTcpSocket& control, FtpSessionRecord& record)
        : script_(script), control_(control), record_(record)
    {
    }

    void run()
    {
        if (script_.greeting == kCloseControl) {
            control_.disconnectFromHost();
            return;
        }
        if (script_.greeting != kNoReply)
            send(control_, script_.greeting + "\r\n");
        while (const std::optional<QByteArray> line = readCommand()) {
            // Recorded before it is answered, so commands that get silence or a closed connection
            // appear too.
            record_.commands.append(*line);
            if (!answer(*line))
                return;
        }
    }

private:
    // Plays the script's reply to one command; false when the server closed the connection.
    bool answer(const QByteArray& line)
    {
        const qsizetype blank = line.indexOf(' ');
        // "retr a.txt" gives the verb "RETR" and the argument "a.txt". Verbs are looked up in
        // upper case, so the script's keys must be upper case.
        const QByteArray verb = (blank < 0 ? line : line.left(blank)).toUpper();
        const QByteArray argument = blank < 0 ? QByteArray() : line.mid(blank + 1);
        const QByteArray reply = script_.replies.value(verb, "502 Command not implemented");
        if (reply == kNoReply)
            return true;
        if (reply == kCloseControl) {
            control_.disconnectFromHost();
            return false;
        }
        // The address must be stored before openDataConnection below uses it.
        if (verb == "PORT")
            takePortArgument(argument);
        send(control_, reply + "\r\n");
        if (verb == "PORT" && reply.startsWith('2') && script_.dataOpen == DataOpen::AfterPortReply)
            openDataConnection();
        if (verb == "RETR" && reply.startsWith('1')) {
            if (script_.dataOpen == DataOpen::AfterRetrReply)
                openDataConnection();
            // data_ is null when the connection failed or only a stranger came; then neither
            // payload nor final reply is sent.
            if (data_) {
                transfer();
                if (script_.finalReply != kNoReply)
                    send(control_, script_.finalReply + "\r\n");
            }
        }
        return true;
    }

    std::optional<QByteArray> readCommand()
    {
        // Buffered lines are served before the state is looked at, so commands sent just before a
        // close still count.
        while (!control_.canReadLine()) {
            if (control_.state() != QAbstractSocket::ConnectedState) {
                record_.closedByClient = true;
                return std::nullopt;
            }
            // The wait also fails when the client closes; the state check tells that from a
            // timeout, and a close goes round the loop to be recorded.
            if (!control_.waitForReadyRead(kIdleWaitMs) &&
                control_.state() == QAbstractSocket::ConnectedState)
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
        dataPort_ = static_cast<quint16>(parts[4].toInt() * 256 + parts[5].toInt());
    }

    void openDataConnection()
    {
        // The stranger is played to its end before the real connection is tried, so the client
        // must turn it away and go on waiting.
        if (script_.stranger != Stranger::None)
            connectStranger();
        if (script_.stranger == Stranger::Only)
            return;
        if (script_.dataDelayMs > 0)
            QThread::msleep(script_.dataDelayMs);
        data_ = std::make_unique<QTcpSocket>();
        data_->setProxy(QNetworkProxy::NoProxy);
        data_->connectToHost(dataAddress_, dataPort_);
        record_.dataConnected = data_->waitForConnected(kConnectWaitMs);
        if (!record_.dataConnected)
            data_.reset();
    }

    // A data connection from 127.0.0.2 that offers bytes; the client must close it unread.
    void connectStranger()
    {
        QTcpSocket stranger;
        stranger.setProxy(QNetworkProxy::NoProxy);
        // Binding before connecting sets the address the client sees; port 0 lets the system
        // choose one.
        if (!stranger.bind(kStrangerAddress, 0))
            return;
        stranger.connectToHost(dataAddress_, dataPort_);
        if (!stranger.waitForConnected(kConnectWaitMs))
            return;
        send(stranger, kStrangerBytes);
        waitUntilClosedByClient(stranger);
        // Still connected here means that the wait ran out before the client closed.
        record_.strangerClosedByClient = stranger.state() != QAbstractSocket::ConnectedState;
    }

    void transfer()
    {
        send(*data_, script_.payload);
        // A stalled transfer sends the payload but leaves the connection open, so the client sees
        // no end of data and has to give up itself.
        if (script_.stall) {
            waitUntilClosedByClient(*data_);
        } else {
            data_->disconnectFromHost();
            // disconnectFromHost may finish at once, and waiting on an unconnected socket is an
            // error in Qt.
            if (data_->state() != QAbstractSocket::UnconnectedState)
                data_->waitForDisconnected(kIdleWaitMs);
        }
        data_.reset();
    }

    static void send(QTcpSocket& socket, const QByteArray& bytes)
    {
        socket.write(bytes);
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kIdleWaitMs)) {
        }
    }

    static void waitUntilClosedByClient(QTcpSocket& socket)
    {
        // The time limit starts anew with each wait; what arrives is thrown away.
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(kIdleWaitMs))
            socket.readAll();
    }

    const FtpScript& script_;
    QTcpSocket& control_;
    FtpSessionRecord& record_;
    QHostAddress dataAddress_;
    quint16 dataPort_ = 0;
    std::unique_ptr<QTcpSocket> data_;
};

} // namespace

ScriptedFtpServer::ScriptedFtpServer(FtpScript script, int sessions)
    : script_(std::move(script)), sessions_(sessions)
{
    std::promise<quint16> listening;
    std::future<quint16> port = listening.get_future();
    // The promise cannot be copied, so it is moved into the lambda, which must be mutable to move
    // it on to run.
    thread_ = std::thread([this, p = std::move(listening)]() mutable { run(std::move(p)); });
    // Blocks until run listens or fails to; port 0 means that it failed.
    port_ = port.get();
}

ScriptedFtpServer::~ScriptedFtpServer()
{
    finish();
}

QList<FtpSessionRecord> ScriptedFtpServer::finish()
{
    // A second call, such as the destructor's after a test's own, finds nothing to join.
    if (thread_.joinable())
        thread_.join();
    return records_;
}

void ScriptedFtpServer::run(std::promise<quint16> listening)
{
    // Created here because Qt sockets belong to the thread that creates them.
    QTcpServer server;
    server.setProxy(QNetworkProxy::NoProxy);
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        listening.set_value(0);
        return;
    }
    listening.set_value(server.serverPort());
    for (int i = 0; i < sessions_; ++i) {
        if (!server.waitForNewConnection(kAcceptWaitMs))
            return;
        std::unique_ptr<QTcpSocket> control(server.nextPendingConnection());
        // The server is the socket's parent; clearing that leaves the unique_ptr as its only
        // owner.
        control->setParent(nullptr);
        FtpSessionRecord record;
        Session(script_, *control, record).run();
        records_.append(record);
    }
}

} // namespace kptest
