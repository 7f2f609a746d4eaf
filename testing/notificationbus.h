// A private D-Bus session bus with a mock service for tests: dbus-daemon with a configuration of
// its own (a socket in a scratch folder), and a python3-dbusmock template on it, run by
// /usr/bin/python3: by default the notification service (notification_daemon), or another one
// such as the tray host's watcher (statusNotifierWatcher()). The test sets
// DBUS_SESSION_BUS_ADDRESS to address() for the code under test (and the programs it starts),
// and reads back the calls the service received. Both processes die with the test.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <chrono>
#include <utility>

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

// Which dbusmock template runs, and the name and object it serves.
struct MockService
{
    QString dbusmockTemplate; // a template of dbusmock's, or the path of a template file
    QString name;
    QString path;
    QString parameters{}; // the template's parameters as JSON; empty: its defaults
};

// The notification service with its default capabilities (no actions).
MockService notificationService();
// The notification service with these capabilities ("body", "actions", ...).
MockService notificationService(const QStringList& capabilities);
// The StatusNotifierWatcher of a tray host (testing/statusnotifierwatcher.py): it says a host is
// registered and records the items that register.
MockService statusNotifierWatcher();

// One call the mock service received: the method and its arguments.
struct MockCall
{
    QString method;
    QVariantList args;
};

class NotificationBus
{
public:
    // Longest wait for the bus to give its address and for the service to own its name.
    static constexpr std::chrono::milliseconds kStartLimit{20000};

    explicit NotificationBus(MockService service = notificationService()) : mock_(std::move(service)) {}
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
    // Every call the service received since the start (or the last clearCalls()), oldest first.
    QList<MockCall> calls();
    void clearCalls();
    // Makes the service emit a signal of its main interface ("ActionInvoked", "us", {id, "default"}),
    // as it would for the user; false when the service did not take the request.
    bool emitSignal(const QString& name, const QString& signature, const QVariantList& args);
    QString log() const;

private:
    bool fail(const QString& why);

    MockService mock_;
    QTemporaryDir dir_;
    QProcess bus_;
    QProcess service_;
    QString address_;
    QString failure_;
};

} // namespace kptest
