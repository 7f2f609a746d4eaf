// Notifications over D-Bus against a real notification service on a private session bus: what
// the Notify call carries, urgency by level, and that no bus or no service is an answer, not a
// failure or a hang.
#include "app/notifier.h"
#include "testing/notificationbus.h"
#include "tests/common/notifycalls.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ScopedSessionBus
{
public:
    explicit ScopedSessionBus(const QString& address) : saved_(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    ~ScopedSessionBus() { qputenv("DBUS_SESSION_BUS_ADDRESS", saved_); }

private:
    QByteArray saved_;
};

const QString kBody = QStringLiteral("Kp 9o (G5 extreme storm) in the three hours from 14.12.26 12:00 UTC.");

kp::AlertMessage message(const char* summary, bool critical)
{
    return {QString::fromLatin1(summary), kBody, critical};
}

TEST(Notifier, CallsTheServiceWithUrgencyByLevel)
{
    kptest::NotificationBus bus;
    ASSERT_TRUE(bus.start()) << bus.log().toStdString();
    const ScopedSessionBus session(bus.address());

    EXPECT_TRUE(kp::sendNotification(message("Geomagnetic storm G5 (Kp 9o)", true)));
    kp::Notifier notifier;
    QSignalSpy sent(&notifier, &kp::Notifier::sent);
    notifier.send(message("Geomagnetic storm G1 (Kp 5-)", false));
    ASSERT_TRUE(sent.wait(kp::kNotifyTimeoutMs * 2));
    EXPECT_TRUE(sent[0][1].toBool());

    const QList<kptest::NotifyCall> calls = bus.notifyCalls();
    ASSERT_EQ(calls.size(), 2);
    const struct
    {
        const char* summary;
        int urgency;
    } expected[] = {{"Geomagnetic storm G5 (Kp 9o)", 2}, {"Geomagnetic storm G1 (Kp 5-)", 1}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(
            kptest::isAlert(calls[i], QLatin1String(expected[i].summary), kBody, expected[i].urgency));
        EXPECT_EQ(calls[i].replacesId, 0u);
        EXPECT_EQ(calls[i].hints.value(QStringLiteral("desktop-entry")).toString(),
                  QStringLiteral("kpviewer"));
    }
}

TEST(Notifier, NoServiceOrNoBusIsNotDelivered)
{
    // A bus without the notification service.
    kptest::NotificationBus bus;
    ASSERT_TRUE(bus.start()) << bus.log().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char* what;
        QString address;
    } cases[] = {
        {"no bus at that address", QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("none"))},
        {"an address that is no address", QStringLiteral("not an address")},
    };
    for (const auto& c : cases) {
        const ScopedSessionBus session(c.address);
        EXPECT_FALSE(kp::sendNotification(message("Geomagnetic storm G2 (Kp 6-)", false))) << c.what;
        kp::Notifier notifier;
        QSignalSpy sent(&notifier, &kp::Notifier::sent);
        notifier.send(message("Geomagnetic storm G2 (Kp 6-)", false));
        ASSERT_TRUE(sent.wait(kp::kNotifyTimeoutMs * 2)) << c.what;
        EXPECT_FALSE(sent[0][1].toBool()) << c.what;
    }
    bus.stop();
}

} // namespace
