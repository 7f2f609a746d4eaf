// The window with the three-day forecast: the sample report (its last known value 14.12.26 09:00,
// X 235) over HTTPS from one loopback server, and the sample forecast (issued 13.12.26 22:05 for 14
// to 16 December, so it overlaps the report's last day) from another, both real python HTTPS
// servers with certificates made at test time. The clock stands at 14.12.26 12:00 UTC.
#include "readout/valueatx.h"
#include "testing/notificationbus.h"
#include "tests/common/reportforecastservers.h"
#include "tests/common/failurerecorder.h"
#include "tests/common/notifycalls.h"
#include "tests/viewer/viewertestsupport.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

const QDateTime kNow(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
constexpr double kLastMeasuredX = 235;  // 14.12.26 09:00, 4.00
constexpr double kFirstForecastX = 232; // 14.12.26 00:00
constexpr double kLastForecastX = 255;  // 16.12.26 21:00
constexpr double kStormX = 251;         // 16.12.26 09:00, 5.67 ("6-", G2)
constexpr double kNowX = 236;           // the clock's 14.12.26 12:00, three intervals before X 239
constexpr QRgb kAqua = 0x00FFFF;
constexpr QRgb kWhite = 0xFFFFFF;
const QString kSummaryPart = QStringLiteral("Forecast: up to Kp 6- (G2 moderate storm) on 16.12.26");

QByteArray fixture(const char* name)
{
    return kptest::readAll(kptest::fixturePath(QString::fromLatin1(name)));
}

QStringList legendTexts(const kp::Chart& chart)
{
    QStringList texts;
    for (int i = 0; i < chart.seriesCount(); ++i)
        texts << chart.series(i)->legendText();
    return texts;
}

// The X of the last (first) point with a value.
std::optional<double> lastKnownX(const kp::Series& series)
{
    for (int i = series.count() - 1; i >= 0; --i) {
        if (!std::isnan(series.y(i)))
            return series.x(i);
    }
    return std::nullopt;
}
std::optional<double> firstKnownX(const kp::Series& series)
{
    for (int i = 0; i < series.count(); ++i) {
        if (!std::isnan(series.y(i)))
            return series.x(i);
    }
    return std::nullopt;
}

class ForecastWindow : public ::testing::Test
{
public:
    static void SetUpTestSuite() { servers_ = new kptest::ReportAndForecastServers; }
    static void TearDownTestSuite() { delete servers_; }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(servers_->started) << servers_->log().toStdString();
        ASSERT_TRUE(dir_.isValid());
        // Alerts go to no notification service unless a test starts its own.
        setSessionBus("unix:path=" + dir_.filePath(QStringLiteral("no-bus")).toLocal8Bit());
    }
    void TearDown() override
    {
        if (savedBus_)
            qputenv("DBUS_SESSION_BUS_ADDRESS", *savedBus_);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    void setSessionBus(const QByteArray& address)
    {
        if (!savedBus_.has_value() && qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
            savedBus_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }

    QString reportCopy() const { return dir_.filePath(QStringLiteral("DGD.txt")); }
    QString forecastCopy() const { return dir_.filePath(QStringLiteral("forecast.txt")); }

    // The report over HTTPS alone; the forecast from `forecastPath` on its server (nullptr: no
    // forecast address).
    ViewerSettings settings(const char* forecastPath = "/report")
    {
        ViewerSettings s = kptest::viewerSettings(reportCopy());
        s.source.ftp.host.clear();
        s.source.https.url = servers_->report.url(QStringLiteral("/report"));
        s.source.https.extraCaCertificates = servers_->certificates.ca();
        if (forecastPath) {
            s.forecastSource.https.url = servers_->forecast.url(QString::fromLatin1(forecastPath));
            s.forecastSource.https.extraCaCertificates = servers_->certificates.ca();
        }
        s.clock = [this] { return now; };
        return s;
    }

    // Presses the load button and waits until the report and then the forecast have been shown.
    static bool pressAndWaitForForecast(TForm1& form)
    {
        QSignalSpy loaded(&form, &TForm1::loadFinished);
        QSignalSpy forecast(&form, &TForm1::forecastFinished);
        form.Button1->click();
        const bool ended = (loaded.count() > 0 || loaded.wait(kptest::kLoadWaitMs)) &&
                           (forecast.count() > 0 || forecast.wait(kptest::kLoadWaitMs));
        QApplication::processEvents();
        return ended;
    }

    static QPoint pixelOf(TForm1& form, double x, double y)
    {
        return QPoint(form.ch->bottomAxis().calcPosValue(x), form.ch->leftAxis().calcPosValue(y));
    }

    QDateTime now = kNow;
    QStringList failures;
    static kptest::ReportAndForecastServers* servers_;

private:
    kptest::FailureRecorder recorder_{failures};
    QTemporaryDir dir_;
    std::optional<QByteArray> savedBus_;
};

kptest::ReportAndForecastServers* ForecastWindow::servers_ = nullptr;

TEST_F(ForecastWindow, ForecastAfterTheReportWithTheNowLineAndTheSummary)
{
    auto form = kptest::shownForm(settings());
    // The first state is the form description's: four series, four legend rows, no now line.
    EXPECT_EQ(legendTexts(*form->ch), (QStringList{"Planetary K-indices", "Normal", "Critical", "Metka"}));
    EXPECT_EQ(form->Series5, nullptr);
    EXPECT_FALSE(form->ch->nowLine().has_value());

    ASSERT_TRUE(pressAndWaitForForecast(*form));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
    EXPECT_TRUE(form->notice().isEmpty()) << form->notice().toStdString();
    EXPECT_TRUE(form->forecastNotice().isEmpty()) << form->forecastNotice().toStdString();
    EXPECT_TRUE(kptest::readAll(forecastCopy()) == fixture("forecast.txt"))
        << "the copy kept beside the report's";

    ASSERT_EQ(form->Series1->count(), 240);
    EXPECT_EQ(lastKnownX(*form->Series1), kLastMeasuredX);
    ASSERT_NE(form->Series5, nullptr);
    EXPECT_EQ(form->ch->series(4), form->Series5);
    EXPECT_EQ(legendTexts(*form->ch),
              (QStringList{"Planetary K-indices", "Normal", "Critical", "Metka", "Forecast"}));
    EXPECT_EQ(form->Series5->name(), QStringLiteral("Series5"));
    EXPECT_EQ(form->Series5->seriesColor(), clAqua);
    EXPECT_EQ(form->Series5->penStyle(), Qt::DashLine);
    // All three days, the first ones a gap where the report has measured: the curve starts after
    // the last measured value.
    ASSERT_EQ(form->Series5->count(), 24);
    EXPECT_EQ(form->Series5->x(0), kFirstForecastX);
    EXPECT_EQ(form->Series5->x(23), kLastForecastX);
    EXPECT_EQ(form->Series5->label(0), QStringLiteral("14.12.26 00:00"));
    EXPECT_GT(firstKnownX(*form->Series5).value_or(0), kLastMeasuredX);
    EXPECT_EQ(form->Series5->y(int(kStormX - kFirstForecastX)), 5.67);
    // The reference lines reach as far as the forecast.
    for (const kp::LineSeries* line : {form->Series2, form->Series3}) {
        ASSERT_EQ(line->count(), int(kLastForecastX) + 1);
        EXPECT_EQ(line->x(line->count() - 1), kLastForecastX);
        EXPECT_EQ(line->colorAt(line->count() - 1), clYellow);
    }
    EXPECT_EQ(form->Series3->y(int(kLastForecastX)), 4);

    // Now, 14.12.26 12:00, is nine hours before the report's last point.
    ASSERT_TRUE(form->ch->nowLine().has_value());
    EXPECT_DOUBLE_EQ(*form->ch->nowLine(), kNowX);

    // The day list stays the report's; the summary line has the forecast part in the G2 colour.
    EXPECT_EQ(form->Memo1->document()->blockCount(), 30);
    EXPECT_TRUE(form->summaryText().contains(kSummaryPart)) << form->summaryText().toStdString();
    const QString html = form->findChild<QLabel*>(QStringLiteral("summary"))->text();
    EXPECT_TRUE(
        html.contains(kp::stormLevelColor(kp::StormLevel::G2).name() + QStringLiteral("\">") + kSummaryPart))
        << html.toStdString();
}

// The picture: the forecast's colour only right of the last measured point, the now line a
// column of its own across the plot.
TEST_F(ForecastWindow, PictureShowsTheForecastOnlyRightOfTheMeasuredValues)
{
    auto form = kptest::shownForm(settings());
    ASSERT_TRUE(pressAndWaitForForecast(*form));
    ASSERT_NE(form->Series5, nullptr);
    const QImage image = form->ch->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect plot = form->ch->plotRect();
    const int lastMeasured = form->ch->bottomAxis().calcPosValue(kLastMeasuredX);
    int aqua = 0;
    int leftmost = image.width();
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
        for (int x = plot.left(); x <= plot.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == kAqua) {
                ++aqua;
                leftmost = std::min(leftmost, x);
            }
        }
    }
    EXPECT_GT(aqua, 50);
    EXPECT_GT(leftmost, lastMeasured);

    const int nowColumn = form->ch->bottomAxis().calcPosValue(*form->ch->nowLine());
    int white = 0;
    int whiteBeside = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
        white += (image.pixel(nowColumn, y) & 0xFFFFFF) == kWhite;
        whiteBeside += (image.pixel(nowColumn - 2, y) & 0xFFFFFF) == kWhite;
    }
    EXPECT_GT(white, plot.height() / 2);
    EXPECT_LT(whiteBeside, plot.height() / 10);
}

// The pointer on the forecast names it in the title and colour panels; the markers follow the
// three curves as before, and the "Critical" line reaches there.
TEST_F(ForecastWindow, ReadoutAndClickOverAForecastPoint)
{
    auto form = kptest::shownForm(settings());
    ASSERT_TRUE(pressAndWaitForForecast(*form));
    ASSERT_NE(form->Series5, nullptr);
    const QPoint storm = pixelOf(*form, kStormX, 5.67);
    kptest::movePointer(form->ch, storm);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
    EXPECT_EQ(form->sb->panelText(2), QStringLiteral("Title: Forecast"));
    EXPECT_EQ(form->sb->panelText(3), QStringLiteral("Color: Aqua"));
    EXPECT_EQ(form->readoutState().HitSeriesTitle, QStringLiteral("Forecast"));
    EXPECT_EQ(form->readoutState().HitSeriesColor, QStringLiteral("Aqua"));
    EXPECT_EQ(form->sb->panelText(1), QStringLiteral("Y= 4.00")); // "Critical", drawn on to here
    ASSERT_EQ(form->Series4->count(), 3);
    const double xv = form->Series4->x(0);
    EXPECT_NEAR(xv, kStormX, 0.5);
    const kp::Series* followed[] = {form->Series1, form->Series2, form->Series3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form->Series4->x(i), xv) << i;
        EXPECT_EQ(form->Series4->y(i), ValueAtX(*followed[i], xv)) << i;
    }
    EXPECT_EQ(form->Series4->y(0), 0); // past the K-index curve's end, as before

    QTest::mouseClick(form->ch, Qt::LeftButton, Qt::NoModifier, storm);
    EXPECT_EQ(form->sb->panelText(2), QStringLiteral("Title: Series5"));
    EXPECT_EQ(form->sb->panelText(3), QStringLiteral("Color: clAqua"));
}

// A forecast that cannot be had: the report is shown as without one, the forecast's notice says
// why, quietly, and a kept forecast that still looks ahead is shown and kept byte for byte.
TEST_F(ForecastWindow, FailedForecastLeavesTheReportAndTheKeptForecast)
{
    const struct
    {
        const char* path;
        const char* reason;
    } cases[] = {
        {"/status/404", "The forecast download failed: the server answered 404 Not Found."},
        {"/html",
         "The forecast download failed: the server sent something that is not a forecast: <!DOCTYPE html>"},
    };
    for (const auto& f : cases) {
        for (const bool kept : {true, false}) {
            SCOPED_TRACE(std::string(f.path) + (kept ? ", a kept forecast" : ", none kept"));
            QFile::remove(forecastCopy());
            if (kept) {
                ASSERT_TRUE(kptest::writeAll(forecastCopy(), fixture("forecast.txt")));
            }
            auto form = kptest::shownForm(settings(f.path));
            ASSERT_TRUE(pressAndWaitForForecast(*form));
            EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
            EXPECT_EQ(form->Series1->count(), 240);
            EXPECT_EQ(form->Memo1->document()->blockCount(), 30);
            EXPECT_TRUE(form->notice().isEmpty()) << form->notice().toStdString();
            EXPECT_TRUE(form->summaryText().contains(QStringLiteral("Latest Kp 4o at 14.12.26 09:00 UTC")));
            const QString notice = form->forecastNotice();
            EXPECT_TRUE(notice.startsWith(QLatin1String(f.reason))) << notice.toStdString();
            if (kept) {
                EXPECT_TRUE(
                    notice.endsWith(QStringLiteral("\nShowing the forecast issued 13.12.26 22:05 UTC.")))
                    << notice.toStdString();
                ASSERT_NE(form->Series5, nullptr);
                EXPECT_EQ(form->ch->seriesCount(), 5);
                EXPECT_TRUE(form->summaryText().contains(kSummaryPart));
                EXPECT_TRUE(kptest::readAll(forecastCopy()) == fixture("forecast.txt"));
            } else {
                EXPECT_TRUE(notice.endsWith(QStringLiteral("\nThere is no kept forecast.")))
                    << notice.toStdString();
                EXPECT_EQ(form->Series5, nullptr);
                EXPECT_EQ(form->ch->seriesCount(), 4);
                EXPECT_EQ(form->Series2->count(), 241);
                EXPECT_FALSE(form->summaryText().contains(QStringLiteral("Forecast")));
                EXPECT_FALSE(QFile::exists(forecastCopy()));
            }
            // In the quiet look of a notice that is no failure.
            EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("forecastNotice"))->styleSheet(),
                      QStringLiteral("background: #eef1f4; color: #3c4650;"));
        }
    }
}

// Without a forecast address nothing is fetched and the kept copy is used the same way; a kept
// forecast that no longer looks ahead takes the fifth series away again.
TEST_F(ForecastWindow, WithoutAnAddressTheKeptCopyIsShownWhileItLooksAhead)
{
    ASSERT_TRUE(kptest::writeAll(forecastCopy(), fixture("forecast.txt")));
    auto form = kptest::shownForm(settings(nullptr));
    ASSERT_TRUE(pressAndWaitForForecast(*form));
    EXPECT_FALSE(form->isFetchingForecast());
    ASSERT_NE(form->Series5, nullptr);
    EXPECT_TRUE(form->summaryText().contains(kSummaryPart));
    EXPECT_EQ(form->Series2->count(), int(kLastForecastX) + 1);

    ASSERT_TRUE(kptest::writeAll(forecastCopy(), fixture("forecast-whole.txt"))); // of June 2021
    ASSERT_TRUE(pressAndWaitForForecast(*form));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
    EXPECT_EQ(form->Series5, nullptr);
    EXPECT_EQ(legendTexts(*form->ch), (QStringList{"Planetary K-indices", "Normal", "Critical", "Metka"}));
    for (const kp::LineSeries* line : {form->Series2, form->Series3}) {
        ASSERT_EQ(line->count(), 241);
        EXPECT_EQ(line->x(240), 240);
    }
    EXPECT_EQ(form->Series2->y(240), 3);
    EXPECT_EQ(form->Series3->y(240), 4);
    EXPECT_FALSE(form->summaryText().contains(QStringLiteral("Forecast")));
    EXPECT_TRUE(form->forecastNotice().isEmpty()) << form->forecastNotice().toStdString();
    EXPECT_TRUE(kptest::readAll(forecastCopy()) == fixture("forecast-whole.txt"));
}

// The now line moves on with the watch's tick, as the clock does.
TEST_F(ForecastWindow, NowLineFollowsTheClock)
{
    ViewerSettings s = settings();
    s.watchTickMs = 20;
    auto form = kptest::shownForm(s);
    ASSERT_TRUE(pressAndWaitForForecast(*form));
    ASSERT_TRUE(form->ch->nowLine().has_value());
    EXPECT_DOUBLE_EQ(*form->ch->nowLine(), kNowX);
    now = kNow.addSecs(30 * 60); // before the next check is due (12:35)
    for (int i = 0; i < 100 && form->ch->nowLine() == kNowX; ++i)
        QTest::qWait(20);
    ASSERT_TRUE(form->ch->nowLine().has_value());
    EXPECT_DOUBLE_EQ(*form->ch->nowLine(), kNowX + 30.0 / 180.0);
    EXPECT_FALSE(form->isDownloading());
}

// Closing the window while the forecast's answer stalls: it goes at once, and no temporary file
// stays beside the copies.
TEST_F(ForecastWindow, ClosingDuringTheForecastFetchIsImmediate)
{
    constexpr int kHoldMs = 300;
    constexpr qint64 kGoneWithinMs = 5000; // far below the stall limit of a minute
    auto form = std::make_unique<TForm1>(settings("/stall"));
    QSignalSpy loaded(form.get(), &TForm1::loadFinished);
    QSignalSpy forecast(form.get(), &TForm1::forecastFinished);
    form->show();
    form->Button1->click();
    ASSERT_TRUE(loaded.wait(kptest::kLoadWaitMs));
    ASSERT_TRUE(form->isFetchingForecast());
    QTest::qWait(kHoldMs);
    ASSERT_TRUE(form->isFetchingForecast()) << "the server did not hold the forecast";

    QElapsedTimer clock;
    clock.start();
    form->close();
    EXPECT_FALSE(form->isFetchingForecast());
    form.reset();
    EXPECT_LT(clock.elapsed(), kGoneWithinMs);
    QApplication::processEvents();
    EXPECT_EQ(forecast.count(), 0);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
    // Nothing of the forecast's is left; the report's copy, the history it went into and the
    // settings file (the window's geometry, kept as it closed) stay.
    EXPECT_EQ(QDir(QFileInfo(reportCopy()).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("DGD.txt"), QStringLiteral("history.sqlite"),
                           QStringLiteral("kpviewer.conf")}));
}

// The forecast's alert through a real notification service: the sample report's newest value is
// below the threshold (active), the forecast reaches G2, so the forecast alone alerts, once per
// issue, and its issue is kept apart from the measured values' state.
TEST_F(ForecastWindow, ForecastAlertOncePerIssue)
{
    kptest::NotificationBus bus;
    ASSERT_TRUE(bus.start()) << bus.log().toStdString();
    setSessionBus(bus.address().toUtf8());
    auto form = kptest::shownForm(settings());
    QSignalSpy alerts(form.get(), &TForm1::alertRaised);
    ASSERT_TRUE(pressAndWaitForForecast(*form));
    for (int i = 0; i < 100 && alerts.count() < 1; ++i)
        alerts.wait(100);
    ASSERT_TRUE(pressAndWaitForForecast(*form)); // the same issue again
    QTest::qWait(200);

    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts[0][1].toBool());
    const QList<kptest::NotifyCall> calls = bus.notifyCalls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(kptest::isAlert(calls[0], QStringLiteral("G2 storm forecast for 16.12.26"),
                                QStringLiteral("Kp 6- (G2 moderate storm) forecast for the three hours from "
                                               "16.12.26 09:00 UTC; forecast issued 13.12.26 22:05 UTC."),
                                1));
    const QByteArray conf =
        kptest::readAll(QFileInfo(reportCopy()).dir().filePath(QStringLiteral("kpviewer.conf")));
    EXPECT_TRUE(conf.contains("lastForecastIssue=2026-12-13T22:05:00Z")) << conf.constData();
    EXPECT_FALSE(conf.contains("lastMoment")) << conf.constData();
    EXPECT_FALSE(form->summaryText().contains(QStringLiteral("Alert:")));
}

} // namespace
