#include "app/notifier.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QMetaObject>
#include <QVariantMap>
#include <algorithm>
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
const QString kActionsCapability = QStringLiteral("actions");
const QString kDefaultAction = QStringLiteral("default");
const QString kShowAction = QStringLiteral("show");
const QString kShowLabel = QStringLiteral("Show");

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

// A connection as it is now: its name and the unique name the bus gave it (a connection made anew
// under the same name after its bus went away is another one).
QString connectionKey(const QDBusConnection& bus)
{
    return bus.name() + QLatin1Char('\n') + bus.baseService();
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

QStringList alertActions()
{
    return {kDefaultAction, kShowLabel, kShowAction, kShowLabel};
}

QDBusMessage notifyCall(const AlertMessage& message, const NotifyOptions& options)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"),
                 QVariant::fromValue<uchar>(message.critical ? kUrgencyCritical : kUrgencyNormal));
    hints.insert(QStringLiteral("desktop-entry"), kAppName);
    call << kAppName << options.replacesId << kIcon << message.summary << message.body
         << (options.actions ? alertActions() : QStringList()) << hints << kServerExpiry;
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
    listen(*bus);
    const QDBusMessage capabilities =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(bus->asyncCall(capabilities, kNotifyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, connection = *bus, message](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                // A service that does not say what it offers still takes the alert, without actions.
                notify(connection, message, !reply.isError() && reply.value().contains(kActionsCapability));
            });
}

void Notifier::notify(QDBusConnection bus, const AlertMessage& message, bool actions)
{
    const QString key = connectionKey(bus);
    const NotifyOptions options{standingFor(key, message), actions};
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(notifyCall(message, options), kNotifyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key, message](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<uint> reply = *call;
                if (!reply.isError())
                    remember(key, reply.value(), message);
                emit sent(message, !reply.isError());
            });
}

void Notifier::listen(QDBusConnection& bus)
{
    const QString key = connectionKey(bus);
    if (listening_.contains(key))
        return;
    listening_ << key;
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(actionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(notificationClosed(uint, uint)));
}

void Notifier::remember(const QString& bus, uint id, const AlertMessage& message)
{
    const auto same = std::find_if(standing_.begin(), standing_.end(),
                                   [&](const Standing& s) { return s.bus == bus && s.id == id; });
    if (same != standing_.end())
        standing_.erase(same); // replaced: it stands for the newer alert now
    standing_.push_back({bus, id, message});
    if (standing_.size() > std::size_t(kMaxRemembered))
        standing_.erase(standing_.begin());
}

uint Notifier::standingFor(const QString& bus, const AlertMessage& message) const
{
    if (!message.crossing.isValid())
        return 0;
    // The measured values and the estimate share their crossings; the forecast has its own.
    for (auto s = standing_.rbegin(); s != standing_.rend(); ++s) {
        if (s->bus == bus && s->message.forecast == message.forecast &&
            s->message.crossing == message.crossing)
            return s->id;
    }
    return 0;
}

void Notifier::actionInvoked(uint id, const QString& action)
{
    if (action != kDefaultAction && action != kShowAction)
        return;
    for (const Standing& s : standing_) {
        if (s.id == id) {
            emit shown(s.message);
            return;
        }
    }
}

void Notifier::notificationClosed(uint id, uint reason)
{
    const auto closed =
        std::find_if(standing_.begin(), standing_.end(), [&](const Standing& s) { return s.id == id; });
    if (closed == standing_.end())
        return;
    const AlertMessage message = closed->message;
    standing_.erase(closed); // a rise after it is a notification of its own
    if (reason == kClosedByUser)
        emit closedByUser(message);
}

} // namespace kp
