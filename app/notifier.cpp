#include "app/notifier.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QMetaObject>
#include <QVariantMap>
#include <optional>
#include <unistd.h>

namespace kp {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kAppName = QStringLiteral("kpviewer");
const QString kIcon = QStringLiteral("kpviewer"); // installed by desktop/
constexpr uchar kUrgencyNormal = 1;
constexpr uchar kUrgencyCritical = 2;
constexpr int kServerExpiry = -1;
const QString kConnectionPrefix = QStringLiteral("kpviewer-notifications ");

// A connection to the session bus, kept per address; nullopt when there is no bus to reach.
std::optional<QDBusConnection> sessionBus()
{
    const QString address = sessionBusAddress();
    if (address.isEmpty())
        return std::nullopt;
    const QString name = kConnectionPrefix + address;
    QDBusConnection connection = QDBusConnection::connectToBus(address, name);
    if (!connection.isConnected()) {
        // A bus that went away leaves a dead connection under the name: try once afresh.
        QDBusConnection::disconnectFromBus(name);
        connection = QDBusConnection::connectToBus(address, name);
    }
    if (!connection.isConnected())
        return std::nullopt;
    return connection;
}

bool tookIt(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

QString sessionBusAddress()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    // Cron and some timers give no XDG_RUNTIME_DIR: the user's runtime folder is where systemd
    // puts it.
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = QStringLiteral("/run/user/%1").arg(::getuid());
    const QString socket = runtime + QStringLiteral("/bus");
    if (QFileInfo(socket).exists())
        return QStringLiteral("unix:path=") + socket;
    return QString();
}

QDBusMessage notifyCall(const AlertMessage& message)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"),
                 QVariant::fromValue<uchar>(message.critical ? kUrgencyCritical : kUrgencyNormal));
    hints.insert(QStringLiteral("desktop-entry"), kAppName);
    call << kAppName << uint(0) << kIcon << message.summary << message.body << QStringList() << hints
         << kServerExpiry;
    return call;
}

bool sendNotification(const AlertMessage& message, int timeoutMs)
{
    std::optional<QDBusConnection> bus = sessionBus();
    if (!bus)
        return false;
    return tookIt(bus->call(notifyCall(message), QDBus::Block, timeoutMs));
}

Notifier::Notifier(QObject* parent) : QObject(parent) {}

void Notifier::send(const AlertMessage& message)
{
    std::optional<QDBusConnection> bus = sessionBus();
    if (!bus) {
        // Answered like a call: after the caller has returned.
        QMetaObject::invokeMethod(
            this, [this, message] { emit sent(message, false); }, Qt::QueuedConnection);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus->asyncCall(notifyCall(message), kNotifyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, message](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                emit sent(message, !call->isError());
            });
}

} // namespace kp
