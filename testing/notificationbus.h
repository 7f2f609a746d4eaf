// A private D-Bus session bus with a notification service for tests: dbus-daemon with a
// configuration of its own (a socket in a scratch folder), and python3-dbusmock's
// notification_daemon template on it, run by /usr/bin/python3. The test sets
// DBUS_SESSION_BUS_ADDRESS to address() for the code under test (and the programs it starts),
// and reads back the Notify calls the service received. Both processes die with the test.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <chrono>

namespace kptest {

// One org.freedesktop.Notifications.Notify call, as the service received it.
struct NotifyCall
{
    QString appName;
    uint replacesId = 0;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout = 0;
};

class NotificationBus
{
public:
    // Longest wait for the bus to give its address and for the service to own its name.
    static constexpr std::chrono::milliseconds kStartLimit{20000};

    NotificationBus() = default;
    ~NotificationBus();
    NotificationBus(const NotificationBus&) = delete;
    NotificationBus& operator=(const NotificationBus&) = delete;

    // Starts the bus, then the service, and waits until the service answers. False (and nothing
    // left running) when either does not come up; log() says why.
    bool start();
    void stop();

    QString address() const { return address_; }
    // The Notify calls received since the start (or the last clearCalls()), oldest first.
    QList<NotifyCall> notifyCalls();
    void clearCalls();
    QString log() const;

private:
    bool fail(const QString& why);

    QTemporaryDir dir_;
    QProcess bus_;
    QProcess service_;
    QString address_;
    QString failure_;
};

} // namespace kptest
