// Alerts to the desktop's notification service: org.freedesktop.Notifications.Notify on the
// session bus, through Qt D-Bus, as app "kpviewer" with the program's icon, urgency critical for
// G4 and G5. Where no service answers, the caller shows the alert its own way (the window asks
// for attention, the command line writes to standard error); nothing fails.
#pragma once

#include "app/alert.h"

#include <QDBusMessage>
#include <QObject>
#include <QString>

namespace kp {

// Longest wait for the notification service's answer.
constexpr int kNotifyTimeoutMs = 5000;

// The session bus: DBUS_SESSION_BUS_ADDRESS, or unix:path=$XDG_RUNTIME_DIR/bus (/run/user/<uid>/bus
// when XDG_RUNTIME_DIR is not set, as under cron) when that socket exists; empty when there is
// none (no bus is ever launched for an alert).
QString sessionBusAddress();

// The Notify call for an alert: app name and icon "kpviewer", the alert's summary and body, no
// actions, the hints "urgency" (byte: 1 normal, 2 critical) and "desktop-entry", the server's
// own expiry.
QDBusMessage notifyCall(const AlertMessage& message);

// Sends the alert and waits (at most `timeoutMs`) for the service's answer; true when it took
// the notification. For programs without an event loop of their own (the command line).
bool sendNotification(const AlertMessage& message, int timeoutMs = kNotifyTimeoutMs);

// Sends alerts without blocking the thread it lives on: the answer comes as `sent`.
class Notifier : public QObject
{
    Q_OBJECT

public:
    explicit Notifier(QObject* parent = nullptr);

    void send(const AlertMessage& message);

signals:
    // `delivered` is false when no service took it (no bus, no service, an error or no answer).
    void sent(const kp::AlertMessage& message, bool delivered);
};

} // namespace kp
