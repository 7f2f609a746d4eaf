// The chart for assistive technology and the keyboard: its accessible interface (role, name,
// description with the range shown, the readout as its value, the updates it sends), and the
// keyboard cursor (value to value, a long step with Shift, Home and End, gaps and the zoomed
// range, dense curves, keys that are not its own), each move raising mouseMoved at the value's
// pixel with the pointer queries answering there.
#include "chart/chartkeycursor.h"
#include "readout/valueatx.h"
#include "tests/chart/chartfixture.h"
#include "tests/common/accessibilityspy.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using kptest::AccessibilitySpy;
using kptest::OneLineChart;
using kptest::SampleChart;

// Stands for a gap, both as a point's value and as a readout without a number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ChartAccessible, ChartRoleTitleAsNameDescriptionWithTheRangeShownReadoutAsValue)
{
    SampleChart s;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&s.chart);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Chart);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Geomagnetic activity, Planetary K-indices"));
    // The sample chart's first series runs from 0 to 300, and with no description set the shown
    // range is the whole text.
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("Shown: 0 to 300."));

    s.chart.setAccessibleDescription(QStringLiteral("Latest 3.5."));
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("Latest 3.5. Shown: 0 to 300."));
    // The range is told by the points inside it, not by the axis limits: 50 is the first point
    // from 49.5 on and 100 the last one up to 100.2.
    s.chart.bottomAxis().setMinMax(49.5, 100.2); // the points inside it
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("Latest 3.5. Shown: 50 to 100."));
    s.curve->clear();
    // Refills the curve with a label on point 50 alone. An end of the range is told by its point's
    // label if there is one and by its X otherwise, so the text mixes a date and a number.
    for (int i = 0; i <= 300; ++i)
        s.curve->addXY(i, 1, i == 50 ? QStringLiteral("01.11.23 00:00") : QString());
    EXPECT_EQ(iface->text(QAccessible::Description),
              QStringLiteral("Latest 3.5. Shown: 01.11.23 00:00 to 100."));
    // With no point inside there is no range to tell, and that sentence drops out while the
    // description set by the caller stays.
    s.chart.bottomAxis().setMinMax(400, 500); // none of the first series inside
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("Latest 3.5."));

    QAccessibleValueInterface* value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(iface->text(QAccessible::Value).isEmpty()) << "no readout before the first move";
    EXPECT_FALSE(value->currentValue().isValid());
    s.chart.setAccessibleReadout(QStringLiteral("Kp 3.33"), 3.33);
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("Kp 3.33"));
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 3.33);
    // The readout is a value on the left axis, so that axis also supplies its limits.
    EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), s.chart.leftAxis().minimum());
    EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), s.chart.leftAxis().maximum());
    // Text and number are separate: NaN takes the number away but leaves the text to be read out.
    s.chart.setAccessibleReadout(QStringLiteral("No data"), kNaN);
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("No data"));
    EXPECT_FALSE(value->currentValue().isValid()) << "a gap has no number";

    // A name set on the widget takes precedence over the one made from the chart's title.
    s.chart.setAccessibleName(QStringLiteral("Own name"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Own name"));
}

TEST(ChartAccessible, TellsOfANewTitleARangeAndEachReadout)
{
    SampleChart s;
    s.chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.chart));
    // Created after the window is exposed, so that events sent while showing do not enter the
    // exact counts below.
    AccessibilitySpy spy;
    s.chart.setTitle({QStringLiteral("Another title")});
    EXPECT_EQ(spy.of(&s.chart, QAccessible::NameChanged).size(), 1u);
    s.chart.bottomAxis().setMinMax(10, 20);
    EXPECT_EQ(spy.of(&s.chart, QAccessible::DescriptionChanged).size(), 1u);
    s.chart.setAccessibleReadout(QStringLiteral("Kp 2.00"), 2.0);
    s.chart.setAccessibleReadout(QStringLiteral("No data"), kNaN);
    // Holds the updates of both readouts in the order sent. The fatal size check protects the two
    // index reads that follow.
    const auto values = spy.of(&s.chart, QAccessible::ValueChanged);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_DOUBLE_EQ(values[0].value.toDouble(), 2.0);
    EXPECT_EQ(values[1].value.toString(), QStringLiteral("No data")) << "no number: the text";
}

// A keyboard cursor on a chart of one line, with mouseMoved recorded together with what the
// pointer queries answered inside the handler.
class KeyCursor : public ::testing::Test
{
protected:
    // Can be called again within a test: the new chart replaces the old one and cursor then points
    // to the new chart's cursor. The list of moves is not cleared, so compare its size with an
    // earlier one or look at the last entry.
    void build(const std::vector<double>& y, double longStep = 8)
    {
        c = std::make_unique<OneLineChart>(y);
        // Automatic axis ranges are worked out when painting, so the chart is painted once before
        // keys or pixels rely on them.
        c->chart.repaintNow();
        cursor = new kp::ChartKeyCursor(c->chart);
        cursor->setLongStep(longStep);
        QObject::connect(&c->chart, &kp::Chart::mouseMoved, [this](Qt::KeyboardModifiers, int x, int y) {
            // The queries are made inside the handler, where a readout makes them, and their
            // answers are kept for checks after the key press.
            moves.push_back({QPoint(x, y), c->chart.cursorValues(*c->line).x(), c->chart.hitTest(*c->line)});
        });
    }
    // The key pressed; the cursor's index after it.
    int press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&c->chart, key, modifiers);
        return cursor->index();
    }
    // The point a pointer at the move's pixel reads, as the readout takes it (from the label).
    int pointRead(const std::size_t move) const
    {
        // Goes through the label's text, so X is rounded just as the label shows it. The first
        // point at or right of that number is the one read, and -1 means there is none.
        const double x = c->chart.bottomAxis().labelText(moves[move].x).toDouble();
        for (int i = 0; i < c->line->count(); ++i)
            if (c->line->x(i) >= x)
                return i;
        return -1;
    }

    struct Move
    {
        QPoint pixel;
        double x;  // cursorValues' X inside the handler
        int hit;   // hitTest inside the handler
    };
    // Owns the chart that cursor refers to; cursor may be used only while this chart lives.
    std::unique_ptr<OneLineChart> c;
    kp::ChartKeyCursor* cursor = nullptr;
    std::vector<Move> moves;
};

TEST_F(KeyCursor, WalksValueToValueLongStepsWithShiftHomeAndEndSkippingGaps)
{
    // Forty values at X 0 to 39 with gaps at 3 and 39, so 38 is the last point the cursor can
    // stand on.
    std::vector<double> y(40, 2.0);
    y[3] = kNaN;
    y[39] = kNaN;
    build(y);
    EXPECT_EQ(c->chart.focusPolicy(), Qt::StrongFocus);

    struct Case
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int index;
    };
    // The rows form one walk, each starting at the index the previous one left, so their order
    // matters. With a long step of 8, Shift+Right goes 2, 10, 18 and Shift+Left goes 10, 2, then
    // stops at 0 instead of -6. Keys with Ctrl or Alt leave the index alone.
    const Case cases[] = {
        {"Left without a cursor: the last value (39 is a gap)", Qt::Key_Left, Qt::NoModifier, 38},
        {"Right at the last value stays", Qt::Key_Right, Qt::NoModifier, 38},
        {"Home: the first value", Qt::Key_Home, Qt::NoModifier, 0},
        {"Left at the first value stays", Qt::Key_Left, Qt::NoModifier, 0},
        {"Right", Qt::Key_Right, Qt::NoModifier, 1},
        {"Right", Qt::Key_Right, Qt::NoModifier, 2},
        {"Right over the gap", Qt::Key_Right, Qt::NoModifier, 4},
        {"Left over the gap", Qt::Key_Left, Qt::NoModifier, 2},
        {"Shift+Right: a long step", Qt::Key_Right, Qt::ShiftModifier, 10},
        {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, 18},
        {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, 10},
        {"Shift+Left past the start: the first value", Qt::Key_Left, Qt::ShiftModifier, 2},
        {"Shift+Left: the first value", Qt::Key_Left, Qt::ShiftModifier, 0},
        {"End", Qt::Key_End, Qt::NoModifier, 38},
        {"Shift+Left from the end", Qt::Key_Left, Qt::ShiftModifier, 30},
        {"Shift+Right past the end: the last value", Qt::Key_Right, Qt::ShiftModifier, 38},
        {"the keypad's arrows too", Qt::Key_Left, Qt::KeypadModifier, 37},
        {"Ctrl+Left is not the cursor's", Qt::Key_Left, Qt::ControlModifier, 37},
        {"Alt+Home is not the cursor's", Qt::Key_Home, Qt::AltModifier, 37},
    };
    std::size_t movesBefore = 0;
    // -1 is the index while there is no cursor, so the first key counts as a move.
    int previous = -1;
    for (const Case& k : cases) {
        EXPECT_EQ(press(k.key, k.modifiers), k.index) << k.name;
        const bool moved = k.index != previous;
        // A key that leaves the index unchanged must raise no mouse move. The check is fatal
        // because moves.back() needs an entry.
        ASSERT_EQ(moves.size(), movesBefore + (moved ? 1 : 0)) << k.name << ": one mouse move a move";
        if (moved) {
            const Move& m = moves.back();
            EXPECT_EQ(m.pixel, cursor->pixelOf(k.index)) << k.name;
            EXPECT_DOUBLE_EQ(m.x, c->chart.bottomAxis().calcPosPoint(m.pixel.x()))
                << k.name << ": the pointer queries answer for the cursor's pixel";
            EXPECT_NE(m.hit, -1) << k.name << ": the pixel is on the line";
            // Closes the circle from index to pixel to label and back to the index. A pixel whose
            // label fell just right of the point would read the next one.
            EXPECT_EQ(pointRead(moves.size() - 1), k.index) << k.name << ": the readout there reads the value";
        }
        movesBefore = moves.size();
        previous = k.index;
    }
}

TEST_F(KeyCursor, StaysInTheZoomedRangeAndMovesAColumnAStepOnADenseCurve)
{
    build(std::vector<double>(100, 1.0));
    // Whole X values in 20.5 to 30 are 21 to 30, which makes these the targets of Home and End.
    c->chart.bottomAxis().setMinMax(20.5, 30);
    EXPECT_EQ(press(Qt::Key_Home), 21);
    EXPECT_EQ(press(Qt::Key_End), 30);
    EXPECT_EQ(press(Qt::Key_Right), 30) << "not past the range shown";
    c->chart.bottomAxis().setMinMax(50, 60);
    // The cursor still stands at 30, left of the new range, so the step enters at the range's
    // first value and not at 31.
    EXPECT_EQ(press(Qt::Key_Right), 50) << "the cursor outside the range: Right goes to its first value";

    // Ten thousand values over a few hundred columns: each step reads another column's value.
    build(std::vector<double>(10000, 1.0), 8);
    EXPECT_EQ(press(Qt::Key_Home), 0);
    for (int step = 0; step < 5; ++step) {
        const int before = cursor->index();
        const int after = press(Qt::Key_Right);
        // Many values share a pixel column here. Moving by one index would often leave the pixel,
        // and with it the readout, unchanged, so a step skips to another column.
        EXPECT_GT(after, before + 1) << "a step moves a whole column";
        EXPECT_GT(cursor->pixelOf(after).x(), cursor->pixelOf(before).x());
        EXPECT_EQ(pointRead(moves.size() - 1), after) << "the readout reads the cursor's value";
    }
    const int before = cursor->index();
    // Eight values are less than a column's share: 10000 values over 500 columns, for example,
    // make 20 each. The step is then widened to exactly one column.
    EXPECT_EQ(cursor->pixelOf(press(Qt::Key_Right, Qt::ShiftModifier)).x(), cursor->pixelOf(before).x() + 1)
        << "a long step under a column still moves one";
    const int last = press(Qt::Key_End);
    EXPECT_EQ(last, 9999);
    EXPECT_LT(press(Qt::Key_Left), last);
    EXPECT_EQ(cursor->pixelOf(cursor->index()).x(), cursor->pixelOf(last).x() - 1);
}

TEST_F(KeyCursor, WalksNothingWithoutItsSeries)
{
    build({1, 2, 3});
    // The chart has a single line, so index 3 names no series. Keys then neither place the cursor
    // nor raise a move, and choosing series 0 makes them work again.
    cursor->setSeriesIndex(3);
    EXPECT_EQ(press(Qt::Key_Right), -1);
    EXPECT_TRUE(moves.empty());
    cursor->setSeriesIndex(0);
    EXPECT_EQ(press(Qt::Key_Right), 0);
}

} // namespace
