/*
 * Runs a private dbus-daemon and a dbusmock service as child processes and talks to the service
 * over D-Bus. start() writes the bus configuration, reads the address the daemon prints, hands it
 * to the service through its environment and polls until the service's name is on the bus. The
 * query methods need a successful start(), since they reach the service through address_;
 * notifyCalls() is a filter over calls(). A failing step of start() goes through fail(), which
 * keeps the reason for log() and stops what was running.
 */
#include "testing/notificationbus.h"

#include "testing/childprocess.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace kptest {
namespace {

const QString kDbusDaemon = QStringLiteral("/usr/bin/dbus-daemon");
const QString kPython3 = QStringLiteral(KP_PYTHON3);
const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
constexpr qint64 kMaxAddressLine = 4096;
constexpr int kStopLimitMs = 5000;
constexpr int kPollMs = 50;
constexpr int kCallLimitMs = 5000;

// A session bus that only listens on a socket in `dir` and lets everything through.
QByteArray busConfig(const QString& dir)
{
    // unix:dir= lets the daemon pick the socket's name, which is why start() has to read the
    // address back. The path is escaped because it lands in XML, and own="*" lets the mock claim
    // its name.
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir=" +
           dir.toHtmlEscaped().toUtf8() +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

QDBusConnection testConnection(const QString& address)
{
    // QtDBus keeps connections by name and returns the open one when the name is known, so
    // repeated calls share a connection. With the address in the name, buses at different
    // addresses do not mix.
    return QDBusConnection::connectToBus(address, QStringLiteral("kptest notification bus ") + address);
}

void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // The child cannot ignore kill(); the wait then collects it, for at most 5 s.
    process.kill();
    process.waitForFinished(kStopLimitMs);
}

} // namespace

MockService notificationService()
{
    return {QStringLiteral("notification_daemon"), QStringLiteral("org.freedesktop.Notifications"),
            QStringLiteral("/org/freedesktop/Notifications")};
}

MockService notificationService(const QStringList& capabilities)
{
    MockService service = notificationService();
    // {"body", "actions"} becomes {"capabilities": "body actions"}. The names are not escaped, so
    // they must hold no quote or backslash.
    service.parameters =
        QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities.join(QLatin1Char(' ')));
    return service;
}

MockService statusNotifierWatcher()
{
    return {QStringLiteral(KP_TEST_SERVERS_DIR "/statusnotifierwatcher.py"),
            QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher")};
}

NotificationBus::~NotificationBus()
{
    // Also drops the named connection, which QtDBus would otherwise keep after this object is
    // gone.
    stop();
}

bool NotificationBus::start()
{
    stop();
    failure_.clear();
    if (!dir_.isValid())
        return fail(QStringLiteral("no scratch folder"));
    const QString config = dir_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(busConfig(dir_.path())) < 0)
        return fail(QStringLiteral("cannot write %1").arg(config));
    // Flushes the buffered text, which the daemon is about to read.
    file.close();

    // One limit covers both waits: if the address takes 3 s of the 20 s, the service has 17 s
    // left.
    const QDeadlineTimer deadline(kStartLimit);
    dieWithParent(bus_);
    bus_.setStandardErrorFile(dir_.filePath(QStringLiteral("bus.log")));
    // --nofork keeps the daemon a direct child, so that kill() reaches it.
    bus_.start(kDbusDaemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address"),
                             QStringLiteral("--nofork")});
    const FirstLine first =
        firstLine(bus_, std::chrono::milliseconds(deadline.remainingTime()), kMaxAddressLine);
    if (!first.line || first.line->isEmpty())
        return fail(QStringLiteral("dbus-daemon gave no address"));
    address_ = QString::fromUtf8(*first.line);

    dieWithParent(service_);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    service_.setProcessEnvironment(environment);
    service_.setStandardOutputFile(QProcess::nullDevice());
    service_.setStandardErrorFile(dir_.filePath(QStringLiteral("service.log")));
    QStringList arguments = {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                             mock_.dbusmockTemplate};
    if (!mock_.parameters.isEmpty())
        arguments << QStringLiteral("--parameters") << mock_.parameters;
    service_.start(kPython3, arguments);
    QDBusConnection connection = testConnection(address_);
    if (!connection.isConnected())
        return fail(QStringLiteral("cannot connect to the bus: ") + connection.lastError().message());
    // Owning the name is the sign of readiness: a call sent earlier could find no receiver.
    while (!connection.interface()->isServiceRegistered(mock_.name)) {
        if (service_.state() == QProcess::NotRunning)
            return fail(QStringLiteral("the mock service ended (exit code %1)").arg(service_.exitCode()));
        if (deadline.hasExpired())
            return fail(QStringLiteral("the mock service did not come up"));
        QThread::msleep(kPollMs);
    }
    return true;
}

void NotificationBus::stop()
{
    // Must come before address_ is cleared, as the connection's name is built from it just as in
    // testConnection().
    if (!address_.isEmpty())
        QDBusConnection::disconnectFromBus(QStringLiteral("kptest notification bus ") + address_);
    stopProcess(service_);
    stopProcess(bus_);
    address_.clear();
}

QList<MockCall> NotificationBus::calls()
{
    QList<MockCall> calls;
    const QDBusMessage reply = testConnection(address_).call(
        QDBusMessage::createMethodCall(mock_.name, mock_.path, kMockInterface, QStringLiteral("GetCalls")),
        QDBus::Block, kCallLimitMs);
    // An error or a timeout gives an empty list, the same as no calls.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return calls;
    // a(tsav): when, the method, its arguments
    const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        quint64 when = 0;
        MockCall call;
        list.beginStructure();
        // The reads follow the signature's order; the time is read only to get past it.
        list >> when >> call.method >> call.args;
        list.endStructure();
        calls << call;
    }
    list.endArray();
    return calls;
}

QList<NotifyCall> NotificationBus::notifyCalls()
{
    QList<NotifyCall> notifies;
    for (const MockCall& mockCall : calls()) {
        const QVariantList& args = mockCall.args;
        if (mockCall.method != QStringLiteral("Notify") || args.size() != 8)
            continue;
        NotifyCall call;
        call.appName = args[0].toString();
        call.replacesId = args[1].toUInt();
        call.icon = args[2].toString();
        call.summary = args[3].toString();
        call.body = args[4].toString();
        // Arrays and maps inside a variant arrive as an undecoded QDBusArgument, which qdbus_cast
        // unpacks.
        call.actions = qdbus_cast<QStringList>(args[5]);
        call.hints = qdbus_cast<QVariantMap>(args[6]);
        call.expireTimeout = args[7].toInt();
        notifies << call;
    }
    return notifies;
}

void NotificationBus::clearCalls()
{
    testConnection(address_).call(
        QDBusMessage::createMethodCall(mock_.name, mock_.path, kMockInterface, QStringLiteral("ClearCalls")),
        QDBus::Block, kCallLimitMs);
}

bool NotificationBus::emitSignal(const QString& name, const QString& signature, const QVariantList& args)
{
    QVariantList wrapped;
    for (const QVariant& arg : args)
        wrapped << QVariant::fromValue(QDBusVariant(arg));
    QDBusMessage call =
        QDBusMessage::createMethodCall(mock_.name, mock_.path, kMockInterface, QStringLiteral("EmitSignal"));
    // mock_.name is both the bus name and the signal's interface, so a service must use one name
    // for both.
    call << mock_.name << name << signature << QVariant::fromValue(wrapped);
    const QDBusMessage reply = testConnection(address_).call(call, QDBus::Block, kCallLimitMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QString NotificationBus::log() const
{
    QString text = failure_;
    for (const char* name : {"bus.log", "service.log"}) {
        // A log that does not exist yet is skipped, so this works before start() too.
        QFile file(dir_.filePath(QLatin1String(name)));
        if (file.open(QIODevice::ReadOnly))
            text +=
                QStringLiteral("\n%1: %2").arg(QLatin1String(name), QString::fromLocal8Bit(file.readAll()));
    }
    return text;
}

bool NotificationBus::fail(const QString& why)
{
    failure_ = why;
    // stop() leaves failure_ alone, so the reason outlives the clean-up.
    stop();
    return false;
}

} // namespace kptest
