// The window's history: the range choice (its keys, kept across a restart), the title and the
// record's credit per range, the curve of a history with a gap decades long and the readout, zoom
// and scroll across it, the return to the report's view as a press left it, the store read only
// after the first paint, and every press kept in the history, a damaged store moved aside.
#include "app/historyrange.h"
#include "app/settings.h"
#include "readout/readouttext.h"
#include "report/record.h"
#include "tests/common/failurerecorder.h"
#include "tests/store/storetestsupport.h"
#include "tests/viewer/historywindowsupport.h"
#include "viewer/rangechoice.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using kp::HistoryRange;
using kp::HistorySource;
using kptest::StoredRun;

const QString kMonthTitle = QStringLiteral("График геомагнитной активности за последние 30 дней");
const QString kYearTitle = QStringLiteral("График геомагнитной активности за последний год");
const QString kAllTitle = QStringLiteral("График геомагнитной активности с 1932 года");
const QString kCredit = QString::fromUtf8(kp::kRecordCredit);
const QRegularExpression kFourDigitLabel(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"));

// The sample report's points and the values it stores (its gaps are not stored).
constexpr int kReportPoints = 240;

// Two years of the definitive record from 1932 on and January 2026 from reports: a gap of 92 years.
const StoredRun kRecordYears{QDate(1932, 1, 1), 731 * 8, "2.333", HistorySource::DefinitiveRecord};
const StoredRun kJanuary2026{QDate(2026, 1, 1), 31 * 8, "5.00", HistorySource::Report};

int intervalsFromTo(const StoredRun& first, const StoredRun& last)
{
    return int((kptest::runMoment(last, last.count - 1) - kptest::runMoment(first, 0)) / kp::kKpIntervalSeconds) + 1;
}

// A drag with `button` held from `from` to `to` (the move carries the held button, as the
// platform's does).
void drag(QWidget& w, QPoint from, QPoint to, Qt::MouseButton button)
{
    const auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButton changed, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(pos), QPointF(w.mapToGlobal(pos)), changed, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &event);
    };
    send(QEvent::MouseButtonPress, from, button, button);
    send(QEvent::MouseMove, to, Qt::NoButton, button);
    send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

class HistoryWindow : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    std::unique_ptr<TForm1> shown(const ViewerSettings& settings)
    {
        auto form = kptest::shownForm(settings);
        EXPECT_TRUE(kptest::waitForHistory(*form));
        return form;
    }
    std::unique_ptr<TForm1> shown() { return shown(folder.settings()); }

    static void choose(TForm1& form, HistoryRange range)
    {
        form.setRange(range);
        ASSERT_TRUE(kptest::waitForHistory(form));
    }

    static QPoint pixelOf(TForm1& form, double x, double y)
    {
        return QPoint(form.ch->bottomAxis().calcPosValue(x), form.ch->leftAxis().calcPosValue(y));
    }

    kptest::HistoryFolder folder;
    QStringList failures;

private:
    kptest::FailureRecorder recorder_{failures};
};

// The range keys work with the day list focused (it takes plain keys), the combo box chooses too,
// and the choice is there again after a restart.
TEST_F(HistoryWindow, RangeKeysAndChoiceRememberedAcrossARestart)
{
    ASSERT_TRUE(kptest::storeRuns(folder.storePath(), {kRecordYears}));
    {
        auto form = shown();
        EXPECT_EQ(form->range(), HistoryRange::Report);
        EXPECT_EQ(form->rangeChoice->currentText(), QStringLiteral("30 days"));
        form->Memo1->setPlainText(QStringLiteral("a day line"));
        form->Memo1->setFocus();
        const struct
        {
            Qt::Key key;
            HistoryRange range;
            const char* text;
        } keys[] = {{Qt::Key_2, HistoryRange::Year, "1 year"},
                    {Qt::Key_3, HistoryRange::All, "All"},
                    {Qt::Key_1, HistoryRange::Report, "30 days"}};
        for (const auto& k : keys) {
            QTest::keyClick(form->Memo1, k.key, Qt::ControlModifier);
            ASSERT_TRUE(kptest::waitForHistory(*form));
            EXPECT_EQ(form->range(), k.range) << k.text;
            EXPECT_EQ(form->rangeChoice->currentText(), QLatin1String(k.text));
            EXPECT_EQ(form->Memo1->toPlainText(), QStringLiteral("a day line")) << "the key was typed";
        }
        // A plain digit goes to the day list.
        QTest::keyClick(form->Memo1, Qt::Key_3);
        EXPECT_EQ(form->range(), HistoryRange::Report);
        // The combo box, by its keys.
        form->rangeChoice->setFocus();
        QTest::keyClick(form->rangeChoice, Qt::Key_Down);
        QTest::keyClick(form->rangeChoice, Qt::Key_Down);
        ASSERT_TRUE(kptest::waitForHistory(*form));
        EXPECT_EQ(form->range(), HistoryRange::All);
        EXPECT_EQ(kp::SettingsFile(folder.settings().settingsFile).chartRange(), HistoryRange::All);
    }
    // After a restart: the range, its title and its values, and the choice showing it.
    auto form = shown();
    EXPECT_EQ(form->range(), HistoryRange::All);
    EXPECT_EQ(form->rangeChoice->currentText(), QStringLiteral("All"));
    EXPECT_EQ(form->ch->look().title.value(0), kAllTitle);
    ASSERT_NE(form->shownHistory(), nullptr);
    EXPECT_EQ(form->Series1->count(), kRecordYears.count);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

// The window opens with a longer range without touching the store: it is read once the window
// has been painted.
TEST_F(HistoryWindow, TheStoreIsReadAfterTheFirstPaint)
{
    ASSERT_TRUE(kp::SettingsFile(folder.settings().settingsFile).setChartRange(HistoryRange::All));
    TForm1 form(folder.settings());
    QApplication::processEvents();
    EXPECT_FALSE(QFile::exists(folder.storePath())) << "the store was opened before the first paint";
    EXPECT_EQ(form.ch->look().title.value(0), kAllTitle);
    EXPECT_TRUE(form.summaryText().contains(QStringLiteral("Reading the history"))) << form.summaryText().toStdString();

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(kptest::waitForHistory(form));
    EXPECT_TRUE(QFile::exists(folder.storePath()));
    EXPECT_TRUE(form.summaryText().contains(QStringLiteral("Nothing is stored yet")))
        << form.summaryText().toStdString();
    EXPECT_EQ(form.Series1->count(), 0);
}

// "1 year" after a record that ends years ago: the summary says what the history holds and up to
// when (not how to load the record, which is loaded), whole at the window's design size.
TEST_F(HistoryWindow, AYearPastTheRecordSaysWhatTheHistoryHolds)
{
    constexpr QSize kDesignSize(806, 375);
    ASSERT_TRUE(kptest::storeRuns(folder.storePath(), {kRecordYears}));
    auto form = shown();
    form->resize(kDesignSize);
    choose(*form, HistoryRange::Year);
    EXPECT_EQ(form->Series1->count(), 0);
    const QString text = form->summaryText();
    EXPECT_TRUE(text.contains(QStringLiteral("The history holds values from 01.01.1932 to 31.12.1933 (UTC), "
                                             "none in the last year")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Load the record"))) << text.toStdString();

    QApplication::processEvents();
    const auto* summary = form->findChild<QLabel*>(QStringLiteral("summary"));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(form->size(), kDesignSize);
    EXPECT_GE(summary->height(), summary->heightForWidth(summary->width())) << "the summary is cut off";

    // With nothing stored at all it still says how to fill the history.
    kptest::HistoryFolder empty;
    auto fresh = shown(empty.settings());
    choose(*fresh, HistoryRange::Year);
    EXPECT_TRUE(fresh->summaryText().contains(QStringLiteral("Nothing is stored for the last year yet")))
        << fresh->summaryText().toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

// Each range's title, and the record's credit in the summary line exactly when record values are
// on the chart.
TEST_F(HistoryWindow, TitleAndCreditPerRange)
{
    const StoredRun preliminaryInJune{QDate(2026, 6, 1), 80, "3.667", HistorySource::PreliminaryRecord};
    const StoredRun reportsInJune{QDate(2026, 6, 1), 80, "3.67", HistorySource::Report};
    const struct
    {
        const char* name;
        std::vector<StoredRun> stored;
        HistoryRange range;
        const QString& title;
        int points;
        bool credit;
    } cases[] = {
        {"the report's view", {kRecordYears}, HistoryRange::Report, kMonthTitle, 0, false},
        {"a year of reports", {kRecordYears, reportsInJune}, HistoryRange::Year, kYearTitle, 80, false},
        {"a year with record values", {preliminaryInJune}, HistoryRange::Year, kYearTitle, 80, true},
        {"all with record values", {kRecordYears, kJanuary2026}, HistoryRange::All, kAllTitle,
         intervalsFromTo(kRecordYears, kJanuary2026), true},
        {"all of reports", {kJanuary2026}, HistoryRange::All, kAllTitle, kJanuary2026.count, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kptest::HistoryFolder own;
        ASSERT_TRUE(kptest::storeRuns(own.storePath(), c.stored));
        auto form = shown(own.settings());
        choose(*form, c.range);
        EXPECT_EQ(form->ch->look().title, QStringList({c.title, QStringLiteral("Planetary K-indices")}));
        EXPECT_EQ(form->Series1->count(), c.points);
        EXPECT_EQ(form->summaryText().contains(kCredit), c.credit) << form->summaryText().toStdString();
    }
    // The credit goes with the record's values: back in the report's view it is gone.
    auto form = shown();
    ASSERT_TRUE(kptest::storeRuns(folder.storePath(), {kRecordYears}));
    choose(*form, HistoryRange::All);
    EXPECT_TRUE(form->summaryText().contains(kCredit));
    choose(*form, HistoryRange::Report);
    EXPECT_FALSE(form->summaryText().contains(kCredit));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

// All of a history with values in 1932-1933 and in 2026: the gap between is 92 years of gaps on
// the curve at the three-hour spacing, the labels write four-digit years, the reference lines run
// across, and the readout, zoom and scroll work there.
TEST_F(HistoryWindow, CurveAndReadoutAcrossAGapDecadesLong)
{
    ASSERT_TRUE(kptest::storeRuns(folder.storePath(), {kRecordYears, kJanuary2026}));
    auto form = shown();
    choose(*form, HistoryRange::All);
    const int points = intervalsFromTo(kRecordYears, kJanuary2026);
    const int gapFrom = kRecordYears.count;
    const int gapTo = points - kJanuary2026.count; // the first value after the gap
    ASSERT_EQ(form->Series1->count(), points);
    EXPECT_EQ(form->Series1->y(0), 2.333);
    EXPECT_EQ(form->Series1->y(gapFrom - 1), 2.333);
    for (const int i : {gapFrom, (gapFrom + gapTo) / 2, gapTo - 1})
        EXPECT_TRUE(std::isnan(form->Series1->y(i))) << i;
    EXPECT_EQ(form->Series1->y(gapTo), 5);
    EXPECT_EQ(form->Series1->x(points - 1), points - 1);
    EXPECT_EQ(form->Series1->label(0), QStringLiteral("01.01.1932 00:00"));
    EXPECT_EQ(form->Series1->label(gapFrom), QStringLiteral("01.01.1934 00:00"));
    EXPECT_EQ(form->Series1->label(points - 1), QStringLiteral("31.01.2026 21:00"));
    for (const kp::Series* line : {static_cast<kp::Series*>(form->Series2), static_cast<kp::Series*>(form->Series3)}) {
        ASSERT_GE(line->count(), 2);
        EXPECT_EQ(line->x(0), 0);
        EXPECT_EQ(line->x(line->count() - 1), points); // one step past the last, as in the report's view
    }

    const kp::FormatSettings fs = kptest::englishFormat();
    const int row = form->ch->plotRect().top() + 10;
    const auto readAt = [&](double x) {
        kptest::movePointer(form->ch, QPoint(form->ch->bottomAxis().calcPosValue(x), row));
        EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
        return form->Series4->y(0);
    };
    const auto labelUnderMarker = [&] { return form->Series1->label(int(std::ceil(form->Series4->x(0)))); };

    // Over the gap: the K-index marker has no value (hidden, its readout "no data"), no text says nan.
    EXPECT_TRUE(std::isnan(readAt((gapFrom + gapTo) / 2.0)));
    EXPECT_EQ(kp::readoutValueText(form->Series4->y(0), fs), QStringLiteral("no data"));
    EXPECT_NEAR(form->Series4->x(0), (gapFrom + gapTo) / 2.0, points / 100.0);
    for (int i = 0; i < form->sb->panelCount(); ++i)
        EXPECT_FALSE(form->sb->panelText(i).contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    EXPECT_EQ(form->sb->panelText(1), QStringLiteral("Y= 4.00")); // the last followed curve, "Critical"
    // Over 1932: the value, its four-digit label.
    EXPECT_EQ(readAt(gapFrom / 3.0), 2.333);
    EXPECT_TRUE(kFourDigitLabel.match(labelUnderMarker()).hasMatch()) << labelUnderMarker().toStdString();
    EXPECT_TRUE(labelUnderMarker().contains(QStringLiteral(".1932 "))) << labelUnderMarker().toStdString();

    // Zoomed by drags into January 2026 (the month is less than a pixel wide at first: each drag
    // takes the last 40 pixels until the month is wider than that), then scrolled: the readout
    // reads 2026's values there.
    const QRect plot = form->ch->plotRect();
    const auto pixelX = [&](double x) { return form->ch->bottomAxis().calcPosValue(x); };
    const auto zoomTo = [&](int fromPixel, int toPixel) {
        drag(*form->ch, QPoint(fromPixel, plot.top() + 2), QPoint(toPixel, plot.bottom() - 2), Qt::LeftButton);
    };
    for (int k = 0; k < 4 && pixelX(gapTo - 100) > pixelX(points - 1) - 40; ++k) {
        zoomTo(pixelX(points - 1) - 40, pixelX(points - 1));
        ASSERT_TRUE(form->ch->isZoomed());
    }
    zoomTo(pixelX(gapTo - 100), pixelX(points - 1));
    ASSERT_TRUE(form->ch->isZoomed());
    EXPECT_GT(form->ch->bottomAxis().minimum(), gapTo - 300);
    EXPECT_EQ(readAt(gapTo + 100.4), 5);
    // The marker stands at the pointer's pixel: within a pixel's worth of points of where it was put.
    const double pointsPerPixel = (form->ch->bottomAxis().maximum() - form->ch->bottomAxis().minimum()) / plot.width();
    EXPECT_NEAR(form->Series4->x(0), gapTo + 100.4, pointsPerPixel);
    EXPECT_TRUE(labelUnderMarker().startsWith(QStringLiteral("13.01.2026 "))) << labelUnderMarker().toStdString();
    EXPECT_EQ(form->sb->panelText(0), QStringLiteral("X= ") + QString::number(form->Series4->x(0), 'f', 2));
    const double before = form->ch->bottomAxis().minimum();
    drag(*form->ch, plot.center(), plot.center() + QPoint(40, 0), Qt::RightButton);
    EXPECT_LT(form->ch->bottomAxis().minimum(), before);
    EXPECT_TRUE(std::isnan(readAt(gapTo - 20)));
    EXPECT_EQ(readAt(gapTo + 20), 5);
}

// A press in the report's view, the history shown, a press again there (the history stays on the
// chart), then back to 30 days: the window is as the press left it, to every point and label.
TEST_F(HistoryWindow, BackToThirtyDaysShowsTheReportAsThePressLeftIt)
{
    ASSERT_TRUE(kptest::storeRuns(folder.storePath(), {kRecordYears}));
    ASSERT_TRUE(folder.copySampleReport());
    auto form = shown();
    ASSERT_TRUE(kptest::pressAndWait(*form));
    ASSERT_TRUE(kptest::waitForHistory(*form));
    kptest::movePointer(form->ch, pixelOf(*form, 100.4, 2)); // the markers follow the pointer
    ASSERT_EQ(form->Series1->count(), kReportPoints);
    const kptest::WindowState pressed = kptest::windowState(*form);

    for (const HistoryRange range : {HistoryRange::All, HistoryRange::Year}) {
        choose(*form, range);
        ASSERT_NE(form->Series1->count(), kReportPoints);
        const int shownPoints = form->Series1->count();
        ASSERT_TRUE(kptest::pressAndWait(*form));
        ASSERT_TRUE(kptest::waitForHistory(*form));
        EXPECT_EQ(form->range(), range);
        EXPECT_EQ(form->Series1->count(), shownPoints) << "the press drew the report over the history";
        EXPECT_NE(form->ch->look().title.value(0), kMonthTitle);
        choose(*form, HistoryRange::Report);
        EXPECT_TRUE(kptest::windowState(*form) == pressed) << kp::historyRangeKey(range).toStdString();
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

// Every press keeps its report in the history; a damaged store is moved aside, the notice says so,
// and the report still shows.
TEST_F(HistoryWindow, PressKeepsTheReportAndADamagedStoreIsMovedAside)
{
    const struct
    {
        const char* name;
        QByteArray store; // the history file's bytes before the press; null for none
        bool movedAside;
    } cases[] = {{"no store yet", QByteArray(), false},
                 {"garbage", QByteArray("this is no database\n"), true},
                 // SQLite's header, its page size, and nothing after.
                 {"a cut database", QByteArray("SQLite format 3\0\x10\0\x02\x02", 20), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kptest::HistoryFolder own;
        ASSERT_TRUE(own.copySampleReport());
        if (!c.store.isNull()) {
            ASSERT_TRUE(kptest::writeAll(own.storePath(), c.store));
        }
        auto form = shown(own.settings());
        ASSERT_TRUE(kptest::pressAndWait(*form));
        ASSERT_TRUE(kptest::waitForHistory(*form));
        EXPECT_EQ(form->Series1->count(), kReportPoints);
        EXPECT_EQ(form->Memo1->toPlainText().count(QLatin1Char('\n')), 29);
        EXPECT_EQ(form->notice().contains(QStringLiteral("The history was damaged: it was moved aside to")),
                  c.movedAside)
            << form->notice().toStdString();
        EXPECT_TRUE(form->notice().startsWith(QStringLiteral("The download failed"))) << form->notice().toStdString();
        const QStringList rows = kptest::storedRows(own.storePath());
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_TRUE(rows.first().startsWith(QString::number(
            QDateTime(QDate(2026, 11, 15), QTime(0, 0), Qt::UTC).toSecsSinceEpoch())))
            << rows.first().toStdString();
        EXPECT_TRUE(rows.first().endsWith(QStringLiteral("|0.67|1|") +
                                          QString::number(QDateTime(QDate(2026, 12, 14), QTime(2, 30), Qt::UTC)
                                                              .toSecsSinceEpoch())))
            << rows.first().toStdString();
        EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
        failures.clear();
    }
}

} // namespace
