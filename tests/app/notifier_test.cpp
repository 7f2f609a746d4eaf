// Notifications over D-Bus against a real notification service on a private session bus: what
// the Notify call carries, urgency by level, actions only where the service offers them and never
// from the command line, a rise replacing its crossing's notification, the user's action and
// closing reported, and that no bus or no service is an answer, not a failure or a hang.
#include "app/notifier.h"
#include "testing/notificationbus.h"
#include "tests/common/notifycalls.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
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

QDateTime utc(int hour)
{
    return QDateTime(QDate(2026, 12, 14), QTime(hour, 0), Qt::UTC);
}

// An alert of a crossing that began at `crossing`.
kp::AlertMessage alertOf(const char* summary, kp::StormLevel level, const QDateTime& crossing,
                         bool forecast = false)
{
    kp::AlertMessage m = message(summary, false);
    m.level = level;
    m.crossing = crossing;
    m.moment = crossing;
    m.forecast = forecast;
    return m;
}

// Sends through the notifier and waits for the answer; the service's id is the last Notify's.
bool sendAndWait(kp::Notifier& notifier, const kp::AlertMessage& alert)
{
    QSignalSpy sent(&notifier, &kp::Notifier::sent);
    notifier.send(alert);
    return sent.wait(kp::kNotifyTimeoutMs * 2) && sent[0][1].toBool();
}

TEST(Notifier, ActionsWhereTheServiceOffersThemAndNeverFromTheCommandLine)
{
    kptest::NotificationBus bus(
        kptest::notificationService({QStringLiteral("body"), QStringLiteral("actions")}));
    ASSERT_TRUE(bus.start()) << bus.log().toStdString();
    const ScopedSessionBus session(bus.address());

    kp::Notifier notifier;
    ASSERT_TRUE(sendAndWait(notifier, alertOf("Geomagnetic storm G1 (Kp 5-)", kp::StormLevel::G1, utc(12))));
    EXPECT_TRUE(kp::sendNotification(message("Geomagnetic storm G1 (Kp 5-)", false)));
    const QList<kptest::NotifyCall> calls = bus.notifyCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].actions, (QStringList{"default", "Show", "show", "Show"}));
    EXPECT_TRUE(calls[1].actions.isEmpty()); // the command line's: nothing would answer them
}

TEST(Notifier, ARiseReplacesItsCrossingsNotificationAndClosingIsReported)
{
    kptest::NotificationBus bus(kptest::notificationService({QStringLiteral("actions")}));
    ASSERT_TRUE(bus.start()) << bus.log().toStdString();
    const ScopedSessionBus session(bus.address());
    kp::Notifier notifier;
    QSignalSpy shown(&notifier, &kp::Notifier::shown);
    QSignalSpy closed(&notifier, &kp::Notifier::closedByUser);

    const struct
    {
        const char* what;
        kp::AlertMessage alert;
        uint replaces; // the service numbers its notifications 1, 2, ...; a replaced one keeps its id
    } steps[] = {
        {"a storm begins", alertOf("G1", kp::StormLevel::G1, utc(12)), 0},
        {"it rises", alertOf("G2", kp::StormLevel::G2, utc(12)), 1},
        {"the forecast, issued as the storm began", alertOf("G3 forecast", kp::StormLevel::G3, utc(12), true),
         0},
        {"it rises again", alertOf("G3", kp::StormLevel::G3, utc(12)), 1},
        {"a storm of its own later", alertOf("G1 again", kp::StormLevel::G1, utc(21)), 0},
    };
    for (const auto& step : steps) {
        bus.clearCalls();
        ASSERT_TRUE(sendAndWait(notifier, step.alert)) << step.what;
        const QList<kptest::NotifyCall> calls = bus.notifyCalls();
        ASSERT_EQ(calls.size(), 1) << step.what;
        EXPECT_EQ(calls[0].replacesId, step.replaces) << step.what;
        EXPECT_EQ(calls[0].summary, step.alert.summary) << step.what;
    }

    // The user's answers: the default action and "Show" show the alert; another key, or a
    // notification not ours, nothing.
    const auto emitAndSettle = [&](const char* name, const char* signature, const QVariantList& args) {
        ASSERT_TRUE(bus.emitSignal(QLatin1String(name), QLatin1String(signature), args))
            << bus.log().toStdString();
        QTest::qWait(300);
    };
    emitAndSettle("ActionInvoked", "us", {1u, QStringLiteral("default")});
    emitAndSettle("ActionInvoked", "us", {2u, QStringLiteral("show")});
    emitAndSettle("ActionInvoked", "us", {2u, QStringLiteral("snooze")});
    emitAndSettle("ActionInvoked", "us", {99u, QStringLiteral("default")});
    ASSERT_EQ(shown.count(), 2);
    EXPECT_EQ(shown[0][0].value<kp::AlertMessage>().summary, QStringLiteral("G3"));
    EXPECT_EQ(shown[1][0].value<kp::AlertMessage>().summary, QStringLiteral("G3 forecast"));

    // Expired (reason 1) is not the user's closing; closed by the user (2) is. Either way the
    // notification stands no more: a rise after it is a notification of its own.
    emitAndSettle("NotificationClosed", "uu", {3u, 1u});
    emitAndSettle("NotificationClosed", "uu", {1u, 2u});
    ASSERT_EQ(closed.count(), 1);
    const kp::AlertMessage closedAlert = closed[0][0].value<kp::AlertMessage>();
    EXPECT_EQ(closedAlert.summary, QStringLiteral("G3"));
    EXPECT_EQ(closedAlert.level, kp::StormLevel::G3);
    bus.clearCalls();
    ASSERT_TRUE(sendAndWait(notifier, alertOf("G4", kp::StormLevel::G4, utc(12))));
    ASSERT_EQ(bus.notifyCalls().size(), 1);
    EXPECT_EQ(bus.notifyCalls()[0].replacesId, 0u);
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
