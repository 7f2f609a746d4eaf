// Zooming in the window: the zoom keys while the chart has the focus (the day list keeps what is
// typed there), the wheel around the pointer, Backspace one zoom back, a click that keeps the
// zoom; and the pointer line beside the summary on a value, on the forecast and on a column of a
// long range.
#include "app/historyrange.h"
#include "tests/common/failurerecorder.h"
#include "tests/viewer/historywindowsupport.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using kp::HistoryRange;
using kp::HistorySource;

void click(QWidget& w, QPoint pos)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(pos), QPointF(w.mapToGlobal(pos)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &event);
    }
}

void wheel(QWidget& w, QPoint pos, int angleDeltaY)
{
    QWheelEvent event(QPointF(pos), QPointF(w.mapToGlobal(pos)), QPoint(), QPoint(0, angleDeltaY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&w, &event);
}

class ZoomWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(folder.copySampleReport());
    }

    std::unique_ptr<TForm1> pressedForm()
    {
        auto form = kptest::shownForm(folder.settings());
        EXPECT_TRUE(kptest::pressAndWait(*form));
        EXPECT_TRUE(kptest::waitForHistory(*form));
        return form;
    }

    static double width(const TForm1& form)
    {
        return form.ch->bottomAxis().maximum() - form.ch->bottomAxis().minimum();
    }

    // The pointer line after a move of the pointer over X = x (at the plot's vertical middle).
    static QString lineAt(TForm1& form, double x)
    {
        const int px = form.ch->bottomAxis().calcPosValue(x);
        form.chMouseMove(Qt::NoModifier, px, form.ch->plotRect().center().y());
        return form.pointerLine->text();
    }

    kptest::HistoryFolder folder;
    QStringList failures;

private:
    kptest::FailureRecorder recorder_{failures};
};

TEST_F(ZoomWindow, KeysZoomWhileTheChartHasTheFocusAndTheDayListKeepsTypedKeys)
{
    auto form = pressedForm();
    const double full = width(*form);

    form->ch->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ch->hasFocus(); }));
    QTest::keyClick(form->ch, Qt::Key_Plus);
    QTest::keyClick(form->ch, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(width(*form), full / (kp::kZoomStepFactor * kp::kZoomStepFactor), 1e-6);
    QTest::keyClick(form->ch, Qt::Key_Minus);
    EXPECT_NEAR(width(*form), full / kp::kZoomStepFactor, 1e-6);
    QTest::keyClick(form->ch, Qt::Key_Backspace);
    EXPECT_NEAR(width(*form), full / (kp::kZoomStepFactor * kp::kZoomStepFactor), 1e-6) << "one step back";

    // A click on the chart without a drag keeps the zoom.
    click(*form->ch, form->ch->plotRect().center());
    EXPECT_TRUE(form->ch->isZoomed());
    EXPECT_NEAR(width(*form), full / (kp::kZoomStepFactor * kp::kZoomStepFactor), 1e-6);

    // In the day list "+", "-" and Backspace are text.
    const int steps = form->ch->zoomSteps();
    form->Memo1->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Memo1->hasFocus(); }));
    form->Memo1->moveCursor(QTextCursor::End);
    const QString before = form->Memo1->toPlainText();
    QTest::keyClicks(form->Memo1, QStringLiteral("+-+"));
    EXPECT_EQ(form->Memo1->toPlainText(), before + QStringLiteral("+-+"));
    QTest::keyClick(form->Memo1, Qt::Key_Backspace);
    EXPECT_EQ(form->Memo1->toPlainText(), before + QStringLiteral("+-"));
    EXPECT_EQ(form->ch->zoomSteps(), steps) << "the chart took keys typed in the day list";
    EXPECT_NEAR(width(*form), full / (kp::kZoomStepFactor * kp::kZoomStepFactor), 1e-6);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

TEST_F(ZoomWindow, WheelZoomsAroundThePointerAndBackspaceUndoesIt)
{
    auto form = pressedForm();
    const double full = width(*form);
    const QPoint at(form->ch->bottomAxis().calcPosValue(200), form->ch->plotRect().center().y());
    const double under = form->ch->bottomAxis().calcPosPoint(at.x());
    wheel(*form->ch, at, 3 * kp::kWheelNotch);
    EXPECT_NEAR(width(*form), full / std::pow(kp::kZoomStepFactor, 3), 1e-6);
    EXPECT_NEAR(form->ch->bottomAxis().calcPosPoint(at.x()), under, 1e-9);
    // The readout reads the zoomed axis: the markers go to the pointer's X.
    kptest::movePointer(form->ch, at);
    EXPECT_NEAR(form->Series4->x(0), under, 0.01);

    form->ch->setFocus();
    QTest::keyClick(form->ch, Qt::Key_Backspace);
    EXPECT_FALSE(form->ch->isZoomed());
    EXPECT_NEAR(width(*form), full, 1e-9);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

// The pointer line on the sample report's values, on the forecast after them (its copy beside the
// report's), and empty outside the plot.
TEST_F(ZoomWindow, PointerLineOnAValueAndOnTheForecast)
{
    ASSERT_TRUE(kptest::writeAll(folder.path(QStringLiteral("forecast.txt")),
                                 kptest::readAll(kptest::fixturePath(QStringLiteral("forecast.txt")))));
    auto form = pressedForm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Series5 != nullptr; }, kptest::kLoadWaitMs));

    // 15 November 06-09 UTC: 5.00 in the report; 16 December 09-12 UTC: 5.67 in the forecast.
    EXPECT_EQ(lineAt(*form, 2), QStringLiteral("15.11.26 06-09 UTC: Kp 5o (G1)"));
    const std::vector<kp::KIndexPoint>& ahead = kp::forecastPoints(form->model());
    const auto forecast = std::find_if(ahead.begin(), ahead.end(), [](const kp::KIndexPoint& p) {
        return p.moment == QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
    });
    ASSERT_NE(forecast, ahead.end());
    EXPECT_EQ(lineAt(*form, forecast->x), QStringLiteral("16.12.26 09-12 UTC: Kp 6- (G2), forecast"));

    // The status bar's texts are the readout's as always.
    EXPECT_TRUE(form->sb->panelText(0).startsWith(QStringLiteral("X= ")));
    form->chMouseMove(Qt::NoModifier, 1, 1);
    EXPECT_TRUE(form->pointerLine->text().isEmpty()) << "outside the plot";
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

// "All" over two years of the record with a storm of a day in June 1933: the pointer line sums up
// the pixel column under the pointer (each holds more than a day of values at this size).
TEST_F(ZoomWindow, PointerLineOnAColumnOfALongRange)
{
    // 1932 and 1933 quiet (2+), but 15 June 1933 a day of 9-.
    const kptest::StoredRun quiet{QDate(1932, 1, 1), (366 + 165) * 8, "2.333", HistorySource::DefinitiveRecord};
    const kptest::StoredRun storm{QDate(1933, 6, 15), 8, "8.667", HistorySource::DefinitiveRecord};
    const kptest::StoredRun after{QDate(1933, 6, 16), 199 * 8, "2.333", HistorySource::DefinitiveRecord};
    ASSERT_TRUE(kptest::storeRuns(folder.storePath(), {quiet, storm, after}));
    auto form = kptest::shownForm(folder.settings());
    ASSERT_TRUE(kptest::waitForHistory(*form));
    form->setRange(HistoryRange::All);
    ASSERT_TRUE(kptest::waitForHistory(*form));
    ASSERT_EQ(form->Series1->count(), 731 * 8);
    const auto indexOf = [&](const kptest::StoredRun& run, int i) {
        return double((kptest::runMoment(run, i) - kptest::runMoment(quiet, 0)) / kp::kKpIntervalSeconds);
    };
    ASSERT_GT(lineAt(*form, 0).size(), 0);

    EXPECT_EQ(lineAt(*form, indexOf({QDate(1932, 3, 15), 1, "", HistorySource::None}, 0)),
              QStringLiteral("Mar 1932: mean 2.3, highest 2+ (quiet)"));
    const QString stormy = lineAt(*form, indexOf(storm, 4));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Jun 1933: mean [3-8]\\.\\d, highest 9- \\(G4\\)$"))
                    .match(stormy)
                    .hasMatch())
        << stormy.toStdString();

    // Zoomed in far enough, a column holds less than a day: the value under the pointer again.
    form->ch->bottomAxis().setMinMax(indexOf(storm, 0) - 20, indexOf(storm, 0) + 20);
    form->ch->repaintNow();
    EXPECT_EQ(lineAt(*form, indexOf(storm, 2)), QStringLiteral("15.06.1933 06-09 UTC: Kp 9- (G4)"));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

} // namespace
