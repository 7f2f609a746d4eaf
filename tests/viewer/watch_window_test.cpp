// The window keeps watch: with an injected clock and a local FTP server whose report changes
// between loads, moving the clock past a slot loads the new report without a press and alerts
// once, through a real notification service on a private session bus (a notification that acts
// where the service offers actions); failures go to the notice
// with the next try, a report that does not read whole is not half shown, a press during a
// scheduled check starts nothing, and the settings steer it all.
#include "testing/notificationbus.h"
#include "testing/pyftpserver.h"
#include "tests/common/failurerecorder.h"
#include "tests/common/notifycalls.h"
#include "tests/common/reportlines.h"
#include "tests/viewer/viewertestsupport.h"
#include "viewer/form1.h"
#include "viewer/settingsdialog.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kRemote = QStringLiteral("pub/latest/DGD.txt");

QDateTime utc(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::UTC);
}

// A report issued at `issued` ("1530 UT 14 Dec 2026") with two days: 13 December, quiet, and
// 14 December with `today` as its eight planetary K fields.
QByteArray report(const QByteArray& issued, const QByteArray& today,
                  const QByteArray& todayDate = "2026 12 14")
{
    return kptest::reportOf({":Product: Daily Geomagnetic Data          DGD.txt", ":Issued: " + issued, "#",
                             kptest::kMarkerLine,
                             kptest::dataLine("2026 12 13", "1.00 2.00 1.33 2.00 1.00 2.00 1.67 2.00"),
                             kptest::dataLine(todayDate, today)});
}

const QByteArray kQuietAt1530 = report("1530 UT 14 Dec 2026", "2.00 3.00 2.33 3.00 -1.00 -1.00 -1.00 -1.00");
const QByteArray kStormAt1830 = report("1830 UT 14 Dec 2026", "2.00 3.00 2.33 3.00 6.33 -1.00 -1.00 -1.00");

// Sets an environment variable for as long as it lives.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (wasSet_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool wasSet_;
    QByteArray saved_;
};

class WatchWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(workDir_.isValid());
        ASSERT_TRUE(ftp.put(kRemote, kQuietAt1530));
        ASSERT_TRUE(ftp.start()) << ftp.log().toStdString();
    }

    QString localCopy() const { return workDir_.filePath(QStringLiteral("DGD.txt")); }

    std::unique_ptr<TForm1> makeForm()
    {
        ViewerSettings settings = kptest::viewerSettings(localCopy(), ftp.port());
        settings.clock = [this] { return now; };
        return kptest::shownForm(settings);
    }

    // Moves the clock and lets the window look at it, as its timer does; true when that started
    // a check, which is then waited for.
    static bool tickAt(TForm1& form, const QDateTime& moment, QDateTime& now)
    {
        now = moment;
        QSignalSpy finished(&form, &TForm1::loadFinished);
        form.checkSchedule();
        if (!form.isDownloading())
            return false;
        EXPECT_TRUE(finished.wait(kptest::kLoadWaitMs));
        QApplication::processEvents();
        return true;
    }

    bool tickAt(TForm1& form, const QDateTime& moment) { return tickAt(form, moment, now); }

    // Waits (bounded) for alerts to arrive at the window.
    static void waitForAlerts(QSignalSpy& alerts, int count)
    {
        for (int i = 0; i < 100 && alerts.count() < count; ++i)
            alerts.wait(100);
    }

    QDateTime now = utc(14, 17, 0);
    kptest::PyFtpServer ftp;
    QStringList failures;

private:
    kptest::FailureRecorder recorder_{failures};
    QTemporaryDir workDir_;
};

TEST_F(WatchWindow, ClockPastASlotLoadsTheNewReportAndAlertsOnce)
{
    kptest::NotificationBus bus;
    ASSERT_TRUE(bus.start()) << bus.log().toStdString();
    const ScopedEnvironment session("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());

    auto form = makeForm();
    QSignalSpy alerts(form.get(), &TForm1::alertRaised);
    EXPECT_FALSE(form->nextCheckDue().isValid()); // nothing is watched before the first load
    EXPECT_FALSE(tickAt(*form, utc(14, 19, 0)));
    now = utc(14, 17, 0);

    ASSERT_TRUE(kptest::pressAndWait(*form));
    EXPECT_EQ(form->Series1->count(), 16);
    EXPECT_EQ(form->nextCheckDue(), utc(14, 18, 35));
    EXPECT_TRUE(form->summaryText().endsWith(QStringLiteral("\nnext check 18:35 UTC")))
        << form->summaryText().toStdString();

    // The report changes on the server; the clock has not reached the slot yet.
    ASSERT_TRUE(ftp.put(kRemote, kStormAt1830));
    EXPECT_FALSE(tickAt(*form, utc(14, 18, 34)));
    EXPECT_TRUE(std::isnan(form->Series1->y(12)));

    // Past the slot: the new report without a press, and one alert.
    ASSERT_TRUE(tickAt(*form, utc(14, 18, 36)));
    EXPECT_DOUBLE_EQ(form->Series1->y(12), 6.33);
    EXPECT_TRUE(form->summaryText().contains(QStringLiteral("Latest Kp 6+")))
        << form->summaryText().toStdString();
    EXPECT_EQ(form->nextCheckDue(), utc(14, 21, 35));
    waitForAlerts(alerts, 1);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts[0][1].toBool()); // the service took it
    const QList<kptest::NotifyCall> calls = bus.notifyCalls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(kptest::isAlert(
        calls[0], QStringLiteral("Geomagnetic storm G2 (Kp 6+)"),
        QStringLiteral("Kp 6+ (G2 moderate storm) in the three hours from 14.12.26 12:00 UTC."), 1));
    EXPECT_FALSE(form->summaryText().contains(QStringLiteral("Alert:")));

    // A press a little later brings the same, newest issue: the same storm alerts no more, and the
    // next check stays at the next slot.
    now = utc(14, 18, 50);
    ASSERT_TRUE(kptest::pressAndWait(*form));
    QTest::qWait(200);
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_EQ(form->nextCheckDue(), utc(14, 21, 35));

    // Nor does a restart with the same settings file.
    form.reset();
    now = utc(14, 19, 0);
    auto second = makeForm();
    QSignalSpy secondAlerts(second.get(), &TForm1::alertRaised);
    ASSERT_TRUE(kptest::pressAndWait(*second));
    QTest::qWait(200);
    EXPECT_EQ(secondAlerts.count(), 0);
    EXPECT_EQ(bus.notifyCalls().size(), 1);

    // The next slot brings the same issue: tried again in ten minutes.
    ASSERT_TRUE(tickAt(*second, utc(14, 21, 36)));
    EXPECT_EQ(second->nextCheckDue(), utc(14, 21, 46));
    EXPECT_EQ(second->Series1->count(), 16);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

TEST_F(WatchWindow, AnOldStormSendsNothing)
{
    kptest::NotificationBus bus;
    ASSERT_TRUE(bus.start()) << bus.log().toStdString();
    const ScopedEnvironment session("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    ASSERT_TRUE(ftp.put(kRemote, kStormAt1830));
    now = utc(14, 17, 0).addDays(21);
    auto form = makeForm();
    QSignalSpy alerts(form.get(), &TForm1::alertRaised);
    ASSERT_TRUE(kptest::pressAndWait(*form));
    EXPECT_DOUBLE_EQ(form->Series1->y(12), 6.33);
    QTest::qWait(200);
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_TRUE(bus.notifyCalls().isEmpty());
}

// Where the service offers actions: the alert carries them, a rise replaces the standing
// notification, its default action shows the window out of the task bar, and a notification the
// user closed holds back a new crossing at its level, not a higher one.
TEST_F(WatchWindow, NotificationsThatAct)
{
    kptest::NotificationBus bus(
        kptest::notificationService({QStringLiteral("body"), QStringLiteral("actions")}));
    ASSERT_TRUE(bus.start()) << bus.log().toStdString();
    const ScopedEnvironment session("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    ASSERT_TRUE(ftp.put(kRemote, kStormAt1830));
    now = utc(14, 18, 40);
    auto form = makeForm();
    QSignalSpy alerts(form.get(), &TForm1::alertRaised);
    ASSERT_TRUE(kptest::pressAndWait(*form));
    waitForAlerts(alerts, 1);
    QList<kptest::NotifyCall> calls = bus.notifyCalls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].actions, (QStringList{"default", "Show", "show", "Show"}));
    EXPECT_EQ(calls[0].replacesId, 0u);

    // G2 at 12 UTC rises to G3 at 15 UTC: the same crossing, so the same notification.
    ASSERT_TRUE(ftp.put(kRemote, report("1830 UT 14 Dec 2026", "2.00 3.00 2.33 3.00 6.33 7.33 -1.00 -1.00")));
    now = utc(14, 18, 50);
    ASSERT_TRUE(kptest::pressAndWait(*form));
    waitForAlerts(alerts, 2);
    calls = bus.notifyCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].summary, QStringLiteral("Geomagnetic storm G3 (Kp 7+)"));
    EXPECT_EQ(calls[1].replacesId, 1u);

    // A click on it brings the window back from the task bar.
    form->showMinimized();
    QApplication::processEvents();
    QSignalSpy shownSpy(form.get(), &TForm1::alertShown);
    ASSERT_TRUE(bus.emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                               {1u, QStringLiteral("default")}));
    ASSERT_TRUE(shownSpy.wait(5000));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());

    // The user closes it: kept for a day, at its level.
    ASSERT_TRUE(bus.emitSignal(QStringLiteral("NotificationClosed"), QStringLiteral("uu"), {1u, 2u}));
    const kp::SettingsFile settings(kptest::viewerSettings(localCopy()).settingsFile);
    for (int i = 0; i < 50 && !settings.alertState().closed.until.isValid(); ++i)
        QTest::qWait(100);
    EXPECT_EQ(settings.alertState().closed, (kp::ClosedAlert{kp::StormLevel::G3, now.addDays(1)}));

    // The values fall below the threshold and reach G3 again: a crossing of its own, held back.
    ASSERT_TRUE(ftp.put(kRemote, report("2130 UT 14 Dec 2026", "2.00 3.00 2.33 3.00 6.33 7.33 2.00 7.33")));
    now = utc(14, 21, 40);
    ASSERT_TRUE(kptest::pressAndWait(*form));
    QTest::qWait(300);
    EXPECT_EQ(alerts.count(), 2);
    EXPECT_EQ(bus.notifyCalls().size(), 2);

    // G4 is news: sent, as a notification of its own (the closed one stands no more).
    ASSERT_TRUE(ftp.put(kRemote, report("2130 UT 14 Dec 2026", "2.00 3.00 2.33 3.00 6.33 7.33 2.00 8.00")));
    now = utc(14, 21, 50);
    ASSERT_TRUE(kptest::pressAndWait(*form));
    waitForAlerts(alerts, 3);
    calls = bus.notifyCalls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[2].summary, QStringLiteral("Geomagnetic storm G4 (Kp 8o)"));
    EXPECT_EQ(calls[2].replacesId, 0u);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

TEST_F(WatchWindow, WithoutANotificationServiceTheSummaryLineShowsTheAlert)
{
    // The tests' environment has no session bus (tests/common/testmain.cpp).
    ASSERT_TRUE(
        ftp.put(kRemote, report("1830 UT 14 Dec 2026", "2.00 3.00 2.33 3.00 8.33 -1.00 -1.00 -1.00")));
    auto form = makeForm();
    QSignalSpy alerts(form.get(), &TForm1::alertRaised);
    ASSERT_TRUE(kptest::pressAndWait(*form));
    waitForAlerts(alerts, 1);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_FALSE(alerts[0][1].toBool());
    EXPECT_TRUE(form->summaryText().contains(QStringLiteral("\nAlert: Geomagnetic storm G4 (Kp 8+)\n")))
        << form->summaryText().toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

TEST_F(WatchWindow, FailuresGoToTheNoticeAndBackOff)
{
    auto form = makeForm();
    ASSERT_TRUE(kptest::pressAndWait(*form));
    ASSERT_EQ(form->nextCheckDue(), utc(14, 18, 35));
    const QString quietDays = form->Memo1->toPlainText();
    ftp.stop();

    const struct
    {
        QDateTime at;
        QDateTime next;
        const char* nextText;
    } tries[] = {
        {utc(14, 18, 36), utc(14, 18, 41), "Next try at 18:41 UTC."},
        {utc(14, 18, 41), utc(14, 18, 51), "Next try at 18:51 UTC."},
        {utc(14, 18, 52), utc(14, 19, 12), "Next try at 19:12 UTC."},
    };
    for (const auto& t : tries) {
        ASSERT_TRUE(tickAt(*form, t.at));
        EXPECT_EQ(form->nextCheckDue(), t.next);
        EXPECT_TRUE(form->notice().startsWith(QStringLiteral("The download failed")))
            << form->notice().toStdString();
        EXPECT_TRUE(form->notice().endsWith(QLatin1Char('\n') + QLatin1String(t.nextText)))
            << form->notice().toStdString();
        EXPECT_TRUE(form->summaryText().endsWith(QStringLiteral("next check ") +
                                                 QLatin1String(t.nextText).mid(12, 9)))
            << form->summaryText().toStdString();
    }
    // No box, and the last good report stays.
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
    EXPECT_EQ(form->Series1->count(), 16);
    EXPECT_EQ(form->Memo1->toPlainText(), quietDays);
}

TEST_F(WatchWindow, AReportThatDoesNotReadWholeIsNotHalfShown)
{
    auto form = makeForm();
    ASSERT_TRUE(kptest::pressAndWait(*form));
    const QString quietDays = form->Memo1->toPlainText();
    // The first data line reads, the second's date is refused: the download's check refuses the
    // report, so the copy stays the last whole one.
    ASSERT_TRUE(ftp.put(
        kRemote, report("1830 UT 14 Dec 2026", "2.00 3.00 2.33 3.00 6.33 -1.00 -1.00 -1.00", "2026 13 14")));
    ASSERT_TRUE(tickAt(*form, utc(14, 18, 36)));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
    EXPECT_TRUE(form->notice().startsWith(QStringLiteral(
        "The download failed: line 6 of the report is cut or damaged: its date is not a calendar date.")))
        << form->notice().toStdString();
    EXPECT_TRUE(form->notice().endsWith(QStringLiteral("\nNext try at 18:41 UTC.")))
        << form->notice().toStdString();
    EXPECT_EQ(form->Series1->count(), 16);
    EXPECT_EQ(form->Memo1->toPlainText(), quietDays);
    EXPECT_EQ(form->nextCheckDue(), utc(14, 18, 41));
}

TEST_F(WatchWindow, APressDuringAScheduledCheckStartsNothing)
{
    auto form = makeForm();
    ASSERT_TRUE(kptest::pressAndWait(*form));
    now = utc(14, 18, 36);
    QSignalSpy finished(form.get(), &TForm1::loadFinished);
    form->checkSchedule();
    ASSERT_TRUE(form->isScheduledCheck());
    EXPECT_FALSE(form->Button1->isEnabled());
    EXPECT_NE(form->cursor().shape(), Qt::BusyCursor); // a scheduled check does not take the pointer
    EXPECT_TRUE(form->summaryText().endsWith(QStringLiteral("\nchecking now")))
        << form->summaryText().toStdString();
    form->Button1Click();
    ASSERT_TRUE(finished.wait(kptest::kLoadWaitMs));
    QTest::qWait(300);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(form->isDownloading());
    EXPECT_TRUE(form->Button1->isEnabled());
}

TEST_F(WatchWindow, SettingsDialogTurnsRefreshOffAndOnAndIsStored)
{
    auto form = makeForm();
    ASSERT_TRUE(kptest::pressAndWait(*form));
    ASSERT_EQ(form->nextCheckDue(), utc(14, 18, 35));

    // Ctrl+, opens the dialog.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form->Memo1, Qt::Key_Comma, Qt::ControlModifier);
    auto* dialog = form->findChild<kp::SettingsDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->refresh->isChecked());
    EXPECT_EQ(dialog->threshold->currentData().toString(), QStringLiteral("G1"));
    EXPECT_FALSE(dialog->keepInTray->isEnabled()); // no tray on this platform
    dialog->refresh->setChecked(false);
    dialog->threshold->setCurrentIndex(dialog->threshold->findData(QStringLiteral("G3")));
    dialog->accept();
    QApplication::processEvents();
    EXPECT_FALSE(form->nextCheckDue().isValid());
    EXPECT_FALSE(form->summaryText().contains(QStringLiteral("next check")))
        << form->summaryText().toStdString();
    EXPECT_FALSE(tickAt(*form, utc(14, 18, 40)));
    EXPECT_EQ(form->watchSettings().threshold, kp::StormLevel::G3);

    // Stored: a new window reads them.
    form.reset();
    auto second = makeForm();
    EXPECT_FALSE(second->watchSettings().refreshAutomatically);
    EXPECT_EQ(second->watchSettings().threshold, kp::StormLevel::G3);

    // The settings button opens it too; refresh back on schedules from the report shown.
    ASSERT_TRUE(kptest::pressAndWait(*second));
    EXPECT_FALSE(second->nextCheckDue().isValid());
    second->settingsButton->click();
    dialog = second->findChild<kp::SettingsDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->refresh->setChecked(true);
    dialog->accept();
    QApplication::processEvents();
    EXPECT_EQ(second->nextCheckDue(), utc(14, 21, 35));
}

TEST_F(WatchWindow, LoadAtStartLoadsWithoutAPress)
{
    {
        kp::SettingsFile file(kptest::viewerSettings(localCopy()).settingsFile);
        kp::WatchSettings settings;
        settings.loadAtStart = true;
        ASSERT_TRUE(file.setWatchSettings(settings));
    }
    ViewerSettings settings = kptest::viewerSettings(localCopy(), ftp.port());
    settings.clock = [this] { return now; };
    TForm1 form(settings);
    QSignalSpy finished(&form, &TForm1::loadFinished);
    form.show();
    ASSERT_TRUE(finished.wait(kptest::kLoadWaitMs));
    QApplication::processEvents();
    EXPECT_EQ(form.Series1->count(), 16);
    EXPECT_EQ(form.nextCheckDue(), utc(14, 18, 35));
}

} // namespace
