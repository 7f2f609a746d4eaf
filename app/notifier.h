// Alerts to the desktop's notification service: org.freedesktop.Notifications.Notify on the
// session bus, through Qt D-Bus, as app "kpviewer" with the program's icon, urgency critical for
// G4 and G5. Where no service answers, the caller shows the alert its own way (the window asks
// for attention, the command line writes to standard error); nothing fails.
//
// The window's notifications act (Notifier): where the service offers actions (GetCapabilities
// lists "actions"), each carries the default action (a click on it) and "Show", both answered by
// showing the window; a rise of the level within one crossing replaces the notification that
// stands for it (replaces_id) instead of stacking a second; and a notification the user closes is
// reported, so the caller keeps it. The command line's (sendNotification) carry no actions:
// nothing would be there to answer them.
#pragma once

#include "app/alert.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace kp {

// Longest wait for the notification service's answer.
constexpr int kNotifyTimeoutMs = 5000;

// The session bus: DBUS_SESSION_BUS_ADDRESS, or unix:path=$XDG_RUNTIME_DIR/bus (/run/user/<uid>/bus
// when XDG_RUNTIME_DIR is not set, as under cron) when that socket exists; empty when there is
// none (no bus is ever launched for an alert).
QString sessionBusAddress();

// The actions a window's alert carries where the service offers them: the default action and
// "Show" (key, label, key, label, as Notify takes them).
QStringList alertActions();

// How a notification is sent: the one it replaces (0: none), and whether it carries actions.
struct NotifyOptions
{
    uint replacesId = 0;
    bool actions = false;
};

// The Notify call for an alert: app name and icon "kpviewer", the alert's summary and body, the
// actions when asked (else none), the hints "urgency" (byte: 1 normal, 2 critical) and
// "desktop-entry", the server's own expiry.
QDBusMessage notifyCall(const AlertMessage& message, const NotifyOptions& options = {});

// NotificationClosed's reason when the user closed it.
constexpr uint kClosedByUser = 2;

// Sends the alert and waits (at most `timeoutMs`) for the service's answer; true when it took
// the notification. For programs without an event loop of their own (the command line).
bool sendNotification(const AlertMessage& message, int timeoutMs = kNotifyTimeoutMs);

// Sends alerts without blocking the thread it lives on: the answer comes as `sent`. It asks the
// service for its capabilities before each alert (the service may have changed since), and
// listens to the service's answers about the notifications it sent.
class Notifier : public QObject
{
    Q_OBJECT

public:
    // The most notifications it remembers at once (one stands per crossing; closed ones go).
    static constexpr int kMaxRemembered = 16;

    explicit Notifier(QObject* parent = nullptr);

    void send(const AlertMessage& message);

signals:
    // `delivered` is false when no service took it (no bus, no service, an error or no answer).
    void sent(const kp::AlertMessage& message, bool delivered);
    // The user chose the default action or "Show" on the alert's notification.
    void shown(const kp::AlertMessage& message);
    // The user closed the alert's notification.
    void closedByUser(const kp::AlertMessage& message);

private slots:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    struct Standing
    {
        QString bus; // the connection's name: ids are the service's on that bus
        uint id = 0;
        AlertMessage message;
    };

    void notify(QDBusConnection bus, const AlertMessage& message, bool actions);
    void listen(QDBusConnection& bus);
    void remember(const QString& bus, uint id, const AlertMessage& message);
    // The notification that stands for the message's crossing on that bus; 0 when none does.
    uint standingFor(const QString& bus, const AlertMessage& message) const;

    std::vector<Standing> standing_; // oldest first
    QStringList listening_;          // the connections whose signals reach here
};

} // namespace kp
