// The mouse and the zoom keys: click-series (series tried from the last to the first, any
// button), mouse-move reports during zoom and scroll drags, zooming by drag, wheel and keys, the
// zoom history and the undo of every zoom, scrolling, and the pointer-value and hit-test
// operations at the system pointer.
#include "tests/chart/chartfixture.h"

#include <QCursor>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using kptest::SampleChart;

// Delivers the event synchronously, so the chart's handlers have run by the time this returns and
// a test can check the result on its next line. `button` is the one that caused the event,
// `buttons` the ones held once it has happened.
void send(QWidget& w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w.mapToGlobal(pos)), button, buttons, modifiers);
    QCoreApplication::sendEvent(&w, &event);
}

// The pressed button is passed as held too, since Qt counts it among the held buttons of its own
// press event.
void press(QWidget& w, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    send(w, QEvent::MouseButtonPress, pos, button, button, modifiers);
}

// The released button is no longer among the held ones, hence NoButton for the second argument.
void release(QWidget& w, QPoint pos, Qt::MouseButton button)
{
    send(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

// No button causes a move; `held` is what tells a drag from plain hovering.
void moveTo(QWidget& w, QPoint pos, Qt::MouseButtons held = Qt::NoButton)
{
    send(w, QEvent::MouseMove, pos, Qt::NoButton, held);
}

// Each test gets its own chart, drawn once before the test body, so that pixels and ranges are
// read from a finished layout. The two axis pointers refer into `s` and live as long as it does.
class ChartMouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s.chart.repaintNow();
        bottom = &s.chart.bottomAxis();
        left = &s.chart.leftAxis();
    }

    // Uses the ranges of the moment, so a pixel taken before a zoom or scroll no longer stands for
    // the same values afterwards.
    QPoint pixelOf(double x, double y) const { return {bottom->calcPosValue(x), left->calcPosValue(y)}; }

    SampleChart s;
    kp::Axis* bottom = nullptr;
    kp::Axis* left = nullptr;
};

TEST_F(ChartMouse, ClickSeriesTriesTheSeriesFromTheLast)
{
    QSignalSpy spy(&s.chart, &kp::Chart::clickSeries);
    // The markers sit on Series1 at (0, 0): the marker series, tried first, wins.
    const QPoint origin = pixelOf(0, 0);
    // Series1 must be hit here as well; otherwise the markers would win for lack of a rival and
    // the order would go untested.
    ASSERT_NE(s.chart.hitTestAt(*s.curve, origin), -1);
    press(s.chart, origin, Qt::LeftButton, Qt::ShiftModifier);
    release(s.chart, origin, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    // The signal's arguments are, in order, the series, the point index, the button, the modifiers
    // and the pointer's x and y.
    EXPECT_EQ(spy[0][0].value<kp::Series*>(), s.markers);
    EXPECT_EQ(spy[0][1].toInt(), 0) << "stacked markers: the first";
    EXPECT_EQ(spy[0][2].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(spy[0][3].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(spy[0][4].toInt(), origin.x());
    EXPECT_EQ(spy[0][5].toInt(), origin.y());

    // Where Series1 crosses the Normal line, Normal (index 1) is tried before Series1.
    const double crossing = std::asin(0.75) * 180 / std::numbers::pi / 4;
    // Series1 is 4 sin(4x) in degrees, so it reaches 3 where sin(4x) = 0.75: 4x is about 48.6 and
    // x about 12.15.
    const QPoint cross = pixelOf(crossing, 3);
    ASSERT_NE(s.chart.hitTestAt(*s.curve, cross), -1);
    ASSERT_NE(s.chart.hitTestAt(*s.normal, cross), -1);
    press(s.chart, cross, Qt::RightButton);
    release(s.chart, cross, Qt::RightButton);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[1][0].value<kp::Series*>(), s.normal);
    EXPECT_EQ(spy[1][1].toInt(), s.chart.hitTestAt(*s.normal, cross));
    EXPECT_EQ(spy[1][2].value<Qt::MouseButton>(), Qt::RightButton);

    // Series1 alone, with the middle button; the reported index is the segment's left point.
    const QPoint onCurve = pixelOf(67.5, -4); // a trough of 4 sin(4x)
    // At x = 67.5 the angle is 270 degrees and the sine -1, which gives the -4 of this pixel.
    press(s.chart, onCurve, Qt::MiddleButton);
    release(s.chart, onCurve, Qt::MiddleButton);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[2][0].value<kp::Series*>(), s.curve);
    // One index of slack, because rounding to a whole pixel can move the hit to a neighbouring
    // segment.
    EXPECT_NEAR(spy[2][1].toInt(), 67, 1);

    press(s.chart, pixelOf(150, 1), Qt::LeftButton); // over nothing
    release(s.chart, pixelOf(150, 1), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(ChartMouse, DragDownRightZoomsUpLeftUndoesAndAClickKeepsTheZoom)
{
    QSignalSpy moves(&s.chart, &kp::Chart::mouseMoved);
    const QPoint from = pixelOf(50, 2);
    const QPoint to = pixelOf(100, -2);
    // The expected limits are read back from the pixels rather than taken as 50 and 100, since the
    // drag knows only whole pixels.
    const double x0 = bottom->calcPosPoint(from.x());
    const double x1 = bottom->calcPosPoint(to.x());
    // The end of the drag gives the Y minimum, because the lower edge on the screen has the larger
    // pixel row.
    const double y0 = left->calcPosPoint(to.y());
    const double y1 = left->calcPosPoint(from.y());

    press(s.chart, from, Qt::LeftButton);
    moveTo(s.chart, from + QPoint(10, 10), Qt::LeftButton);
    moveTo(s.chart, to, Qt::LeftButton);
    release(s.chart, to, Qt::LeftButton);
    EXPECT_EQ(moves.count(), 2) << "moves reported while dragging";
    EXPECT_EQ(moves[1][1].toInt(), to.x());
    EXPECT_EQ(moves[1][2].toInt(), to.y());
    ASSERT_TRUE(s.chart.isZoomed());
    EXPECT_DOUBLE_EQ(bottom->minimum(), x0);
    EXPECT_DOUBLE_EQ(bottom->maximum(), x1);
    EXPECT_DOUBLE_EQ(left->minimum(), y0);
    EXPECT_DOUBLE_EQ(left->maximum(), y1);

    press(s.chart, QPoint(300, 200), Qt::LeftButton);
    moveTo(s.chart, QPoint(200, 100), Qt::LeftButton);
    release(s.chart, QPoint(200, 100), Qt::LeftButton);
    EXPECT_FALSE(s.chart.isZoomed()) << "up-left";
    EXPECT_TRUE(bottom->isAutomatic());

    // A range set by hand counts as zoomed too, and gives the loop known limits to compare with.
    s.chart.bottomAxis().setMinMax(10, 20);
    // The ends are, in turn, no movement, a short drag down-right, a short one up-left, and a long
    // one that goes right but also up. The third must not undo the zoom and the fourth must not
    // zoom.
    for (const QPoint end : {QPoint(300, 200), QPoint(305, 203), QPoint(295, 197), QPoint(340, 190)}) {
        press(s.chart, QPoint(300, 200), Qt::LeftButton);
        release(s.chart, end, Qt::LeftButton);
        EXPECT_TRUE(s.chart.isZoomed()) << "a click or a short or sideways drag keeps the zoom: " << end.x();
        EXPECT_DOUBLE_EQ(bottom->minimum(), 10);
        EXPECT_DOUBLE_EQ(bottom->maximum(), 20);
    }
}

// Only the vertical angle delta is filled in; a positive one zooms in and a negative one zooms
// out.
void wheel(QWidget& w, QPoint pos, int angleDeltaY)
{
    QWheelEvent event(QPointF(pos), QPointF(w.mapToGlobal(pos)), QPoint(), QPoint(0, angleDeltaY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&w, &event);
}

TEST_F(ChartMouse, WheelZoomsTheTimeAxisAroundThePointer)
{
    const double fullMin = bottom->minimum();
    const double fullMax = bottom->maximum();
    const double yMin = left->minimum();
    const QPoint at = pixelOf(60, 1);
    // Read back from the pixel, so that it is the value exactly under the pointer and not the 60
    // it was rounded from.
    const double under = bottom->calcPosPoint(at.x());

    wheel(s.chart, at, kp::kWheelNotch);
    ASSERT_FALSE(bottom->isAutomatic());
    EXPECT_NEAR(bottom->maximum() - bottom->minimum(), (fullMax - fullMin) / kp::kZoomStepFactor, 1e-9);
    EXPECT_NEAR(bottom->calcPosPoint(at.x()), under, 1e-9) << "the value under the pointer stays there";
    EXPECT_TRUE(left->isAutomatic()) << "the wheel zooms the bottom axis only";
    EXPECT_DOUBLE_EQ(left->minimum(), yMin);

    // Two notches in one event make three in all, hence the third power of the factor, yet
    // zoomSteps() is 2 because each event counts as one step.
    wheel(s.chart, at, 2 * kp::kWheelNotch);
    EXPECT_NEAR(bottom->maximum() - bottom->minimum(), (fullMax - fullMin) / std::pow(kp::kZoomStepFactor, 3),
                1e-9);
    EXPECT_NEAR(bottom->calcPosPoint(at.x()), under, 1e-9);
    EXPECT_EQ(s.chart.zoomSteps(), 2);

    // Turning back out ends at the automatic range, never wider.
    wheel(s.chart, at, -3 * kp::kWheelNotch);
    // Three notches back already undo the three forward, up to rounding; this further one would go
    // past the full range if it were not stopped there.
    wheel(s.chart, at, -kp::kWheelNotch);
    EXPECT_TRUE(bottom->isAutomatic());
    EXPECT_FALSE(s.chart.isZoomed());
    EXPECT_DOUBLE_EQ(bottom->minimum(), fullMin);
    EXPECT_DOUBLE_EQ(bottom->maximum(), fullMax);
    const int steps = s.chart.zoomSteps();
    wheel(s.chart, at, -kp::kWheelNotch);
    EXPECT_EQ(s.chart.zoomSteps(), steps) << "nothing to widen: no step";
}

TEST_F(ChartMouse, KeysZoomAroundThePlotsMiddleAndBackspaceStepsBack)
{
    const QRect plot = s.chart.plotRect();
    const int middle = plot.left() + plot.width() / 2;
    const double fullMin = bottom->minimum();
    const double fullMax = bottom->maximum();
    const double centre = bottom->calcPosPoint(middle);

    QTest::keyClick(&s.chart, Qt::Key_Plus);
    EXPECT_NEAR(bottom->maximum() - bottom->minimum(), (fullMax - fullMin) / kp::kZoomStepFactor, 1e-9);
    EXPECT_NEAR(bottom->calcPosPoint(middle), centre, 1e-9);
    const double afterOne[] = {bottom->minimum(), bottom->maximum()};
    // Ctrl with the equals key zooms in just as the plus key does.
    QTest::keyClick(&s.chart, Qt::Key_Equal, Qt::ControlModifier);
    const double afterTwo[] = {bottom->minimum(), bottom->maximum()};
    EXPECT_LT(afterTwo[1] - afterTwo[0], afterOne[1] - afterOne[0]);
    // A drag zoom is a step too.
    press(s.chart, pixelOf(afterTwo[0] + 5, 3), Qt::LeftButton);
    // No move event is sent in between: the press and release positions alone define the drag. It
    // starts and ends 5 units inside the current range, so it narrows both axes.
    release(s.chart, pixelOf(afterTwo[1] - 5, -3), Qt::LeftButton);
    ASSERT_EQ(s.chart.zoomSteps(), 3);
    EXPECT_FALSE(left->isAutomatic());
    QTest::keyClick(&s.chart, Qt::Key_Minus, Qt::ControlModifier);
    // Zooming out adds a step as well, so Backspace will first take back this widening and only
    // then the drag.
    EXPECT_EQ(s.chart.zoomSteps(), 4);

    // Backspace takes the steps back one at a time, the newest first.
    QTest::keyClick(&s.chart, Qt::Key_Backspace);
    // The first press took back the Ctrl+Minus, this one takes back the drag, and the left axis
    // becomes automatic again because only the drag had changed it.
    QTest::keyClick(&s.chart, Qt::Key_Backspace);
    EXPECT_TRUE(left->isAutomatic()) << "back before the drag";
    EXPECT_DOUBLE_EQ(bottom->minimum(), afterTwo[0]);
    EXPECT_DOUBLE_EQ(bottom->maximum(), afterTwo[1]);
    QTest::keyClick(&s.chart, Qt::Key_Backspace);
    EXPECT_DOUBLE_EQ(bottom->minimum(), afterOne[0]);
    EXPECT_DOUBLE_EQ(bottom->maximum(), afterOne[1]);
    QTest::keyClick(&s.chart, Qt::Key_Backspace);
    EXPECT_FALSE(s.chart.isZoomed());
    EXPECT_DOUBLE_EQ(bottom->minimum(), fullMin);
    EXPECT_FALSE(s.chart.stepBackZoom()) << "nothing left to take back";

    // Dragging up-left undoes every step at once, and leaves no step to take back.
    QTest::keyClick(&s.chart, Qt::Key_Plus);
    QTest::keyClick(&s.chart, Qt::Key_Plus);
    press(s.chart, QPoint(300, 200), Qt::LeftButton);
    release(s.chart, QPoint(250, 150), Qt::LeftButton);
    EXPECT_FALSE(s.chart.isZoomed());
    // The history must be emptied together with the zoom, or a later Backspace would bring back a
    // range the user had already left.
    EXPECT_EQ(s.chart.zoomSteps(), 0);
}

TEST_F(ChartMouse, RightDragScrollsBothAxesAndMovesAreStillReported)
{
    QSignalSpy moves(&s.chart, &kp::Chart::mouseMoved);
    // The range runs from the first pixel of the plot to the last, and n pixels have n - 1 steps
    // between them.
    const double xPerPixel = (bottom->maximum() - bottom->minimum()) / (s.chart.plotRect().width() - 1);
    const double yPerPixel = (left->maximum() - left->minimum()) / (s.chart.plotRect().height() - 1);
    const double xMin = bottom->minimum();
    const double yMax = left->maximum();

    press(s.chart, QPoint(200, 150), Qt::RightButton);
    moveTo(s.chart, QPoint(230, 150), Qt::RightButton);
    moveTo(s.chart, QPoint(250, 160), Qt::RightButton);
    release(s.chart, QPoint(250, 160), Qt::RightButton);
    EXPECT_EQ(moves.count(), 2);
    // The pointer went 50 pixels right and 10 down in all. The content moves right with it, so
    // smaller X values come into view and the minimum falls; moving down brings in larger Y
    // values, so the maximum rises.
    EXPECT_NEAR(bottom->minimum(), xMin - 50 * xPerPixel, 1e-9) << "content follows the pointer";
    EXPECT_NEAR(left->maximum(), yMax + 10 * yPerPixel, 1e-9);
    EXPECT_FALSE(bottom->isAutomatic());

    // The move is still reported, which makes it the third, but the range stays where the release
    // left it.
    moveTo(s.chart, QPoint(260, 170)); // no button: no more scrolling
    EXPECT_NEAR(bottom->minimum(), xMin - 50 * xPerPixel, 1e-9);
    EXPECT_EQ(moves.count(), 3);
    EXPECT_EQ(moves[2][1].toInt(), 260);
}

TEST_F(ChartMouse, PointerValueAndHitTestReadTheSystemPointer)
{
    s.chart.move(40, 30);
    s.chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.chart));
    // Drawn again after the window is shown, so that pixelOf below works with the layout of the
    // shown window.
    s.chart.repaintNow();
    const QPoint onNormal = pixelOf(150, 3);
    QCursor::setPos(s.chart.mapToGlobal(onNormal));
    // Some platforms ignore setPos. The position is read back first, since the checks below would
    // otherwise fail for a reason outside the chart.
    if (s.chart.mapFromGlobal(QCursor::pos()) != onNormal)
        GTEST_SKIP() << "this platform cannot place the pointer";
    const QPointF values = s.chart.cursorValues(*s.normal);
    EXPECT_DOUBLE_EQ(values.x(), bottom->calcPosPoint(onNormal.x()));
    EXPECT_DOUBLE_EQ(values.y(), left->calcPosPoint(onNormal.y()));
    EXPECT_EQ(s.chart.hitTest(*s.normal), s.chart.hitTestAt(*s.normal, onNormal));
    EXPECT_NE(s.chart.hitTest(*s.normal), -1);
    // At x = 150 Series1 is at 4 sin(600°), about -3.46, far below the pointer at 3.
    EXPECT_EQ(s.chart.hitTest(*s.curve), -1);
}

} // namespace
