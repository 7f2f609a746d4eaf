/*
 * Drives the bench window with synthetic pointer moves, presses and keys, then compares what it
 * shows: the demo curves, the layout, the status bar panels, the Series4 markers and the lines
 * drawn into the chart's image. A test makes its own shown form, turns axis values into pixels
 * through the chart's axes, sends input to the chart and reads the panels and markers back. Pixels
 * depend on the current axis ranges, so a range has to be set and pending events run before a
 * position is computed. Curve and marker checks rest on points lying at whole X values from 0 to
 * 300.
 */
#include "bench/form1.h"
#include "platform/application.h"
#include "platform/numbers.h"
#include "tests/common/failurerecorder.h"
#include "tests/common/testsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using kptest::englishFormat;
using kptest::germanFormat;

const QRgb kSilver = qRgb(0xC0, 0xC0, 0xC0);

class BenchWindow : public ::testing::Test
{
protected:
    // Returns a form that is already on screen, because the tests need real geometry and axis
    // positions. The wait is an EXPECT rather than an ASSERT: a fatal assertion returns without a
    // value, which does not compile in a function that returns one.
    std::unique_ptr<TForm1> makeForm(const kp::FormatSettings& fs = englishFormat())
    {
        auto form = std::make_unique<TForm1>(fs);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Runs what showing the window has queued, so that the caller starts from a settled
        // layout.
        QApplication::processEvents();
        return form;
    }

    static void movePointer(TForm1& form, QPoint pixel) { kptest::movePointer(form.ch, pixel); }

    // Gives whole pixels for the current axis ranges. Reading such a pixel back can differ
    // slightly from x and y; use pixelReading where the exact value matters.
    static QPoint pixelOf(TForm1& form, double x, double y)
    {
        return QPoint(form.ch->bottomAxis().calcPosValue(x), form.ch->leftAxis().calcPosValue(y));
    }

    // Sets the axes so that the plot's top-left pixel reads exactly (x, y), and returns that pixel.
    static QPoint pixelReading(TForm1& form, double x, double y)
    {
        // Puts x at the left end of the bottom axis and y at the top of the left one. For (57.3,
        // 1.25) the ranges become 57.3 to 157.3 and -6.75 to 1.25, so the wanted values are the
        // range limits themselves and no pixel rounding enters.
        form.ch->bottomAxis().setMinMax(x, x + 100);
        form.ch->leftAxis().setMinMax(y - 8, y);
        QApplication::processEvents();
        return pixelOf(form, x, y);
    }

    QStringList failures;

private:
    // Must stay declared after failures: members are built in declaration order and destroyed in
    // reverse, so the list exists before the recorder and outlives it.
    kptest::FailureRecorder recorder_{failures};
};

TEST_F(BenchWindow, DemoCurvesAndMarkers)
{
    auto form = makeForm();
    kp::LineSeries* curves[] = {form->Series1, form->Series2, form->Series3};
    const TColor colors[] = {clRed, clGreen, clYellow};
    for (int s = 0; s < 3; ++s) {
        // Fatal, because the reads of point 300 below need all 301 points.
        ASSERT_EQ(curves[s]->count(), 301);
        EXPECT_EQ(curves[s]->x(300), 300);
        EXPECT_EQ(curves[s]->colorAt(0), colors[s]);
        EXPECT_EQ(curves[s]->colorAt(157), colors[s]);
        EXPECT_TRUE(curves[s]->title().isEmpty());
    }
    // The values checked here fit 4 sin(4i), 4 sin(i) and 4 cos(i) degrees for point i of Series1,
    // Series2 and Series3. Point 90 gives 4 sin 360 = 0 and 4 sin 90 = 4, and point 300 gives 4
    // cos 300 = 2. The tolerance covers results that floating point does not hit exactly.
    EXPECT_EQ(form->Series1->y(0), 0);
    EXPECT_EQ(form->Series2->y(0), 0);
    EXPECT_EQ(form->Series3->y(0), 4);
    EXPECT_EQ(form->Series2->y(90), 4);
    EXPECT_NEAR(form->Series1->y(90), 0, 1e-12);
    EXPECT_NEAR(form->Series3->y(300), 2, 1e-12);
    EXPECT_EQ(form->Series1->penWidth(), 2);
    EXPECT_EQ(form->Series2->penWidth(), 1);
    EXPECT_EQ(form->Series3->penWidth(), 3);
    // Series4 holds one marker per curve: marker i has the colour of curve i, and they start
    // together at X = 0.
    ASSERT_EQ(form->Series4->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form->Series4->x(i), 0);
        EXPECT_EQ(form->Series4->colorAt(i), colors[i]);
    }
    QStringList legend;
    for (int i = 0; i < form->ch->seriesCount(); ++i)
        legend << form->ch->series(i)->legendText();
    // The three curves have empty titles, so their legend entries come from the component names,
    // while Series4 shows a text of its own.
    EXPECT_EQ(legend, (QStringList{"Series1", "Series2", "Series3", "Metka"}));
}

// The status bar keeps its 19 rows and the chart takes the rest: 375 - 19 = 356, and after the
// resize 300 - 19 = 281. The last panel starts at 340 and fills the remaining width, 655 - 340 =
// 315.
TEST_F(BenchWindow, LayoutAtTheDesignSizeAndAfterAResize)
{
    auto form = makeForm();
    ASSERT_EQ(form->size(), QSize(655, 375));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Test vorplex..."));
    EXPECT_EQ(form->ch->geometry(), QRect(0, 0, 655, 356));
    EXPECT_EQ(form->sb->geometry(), QRect(0, 356, 655, 19));
    ASSERT_EQ(form->sb->panelCount(), 5);
    EXPECT_EQ(form->sb->panelRect(3), QRect(240, 0, 100, 19));
    EXPECT_EQ(form->sb->panelRect(4), QRect(340, 0, 315, 19));
    form->resize(900, 300);
    QApplication::processEvents();
    EXPECT_EQ(form->ch->geometry(), QRect(0, 0, 900, 281));
    EXPECT_EQ(form->sb->geometry(), QRect(0, 281, 900, 19));
    // QRect::right() is left + width - 1, so the last column of a 900 pixel wide bar is 899.
    EXPECT_EQ(form->sb->panelRect(4).right(), 899);
}

struct MoveCase
{
    const char* locale;
    kp::FormatSettings fs;
    const char* panel0;
    const char* panel1;
};

TEST_F(BenchWindow, PointerMoveShowsTheAxisTextsAndMovesTheMarkers)
{
    const MoveCase cases[] = {{"english", englishFormat(), "X= 57.3", "Y= 1.25"},
                              {"german", germanFormat(), "X= 57,3", "Y= 1,25"}};
    for (const MoveCase& c : cases) {
        // Both locales share the fixture's list, so the second case must not see entries from the
        // first.
        failures.clear();
        auto form = makeForm(c.fs);
        movePointer(*form, pixelReading(*form, 57.3, 1.25));
        EXPECT_TRUE(failures.isEmpty()) << c.locale << failures.join(" | ").toStdString();
        EXPECT_EQ(form->sb->panelText(0), QLatin1String(c.panel0)) << c.locale;
        EXPECT_EQ(form->sb->panelText(1), QLatin1String(c.panel1)) << c.locale;
        EXPECT_TRUE(form->sb->panelText(4).isEmpty());
        kp::LineSeries* curves[] = {form->Series1, form->Series2, form->Series3};
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(form->Series4->x(i), 57.3) << c.locale;
            // 57.3 lies between points 57 and 58. A marker keeps the pointer's X but takes the Y
            // of the first point at or right of it, here 58, without interpolating.
            EXPECT_EQ(form->Series4->y(i), curves[i]->y(58)) << c.locale;
        }
    }
}

TEST_F(BenchWindow, MarkersStayAtOrPastTheAxisMaximumAndGoToZeroPastTheCurves)
{
    auto form = makeForm();
    movePointer(*form, pixelReading(*form, 310, 1));
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(form->Series4->x(i), 310);
        EXPECT_EQ(form->Series4->y(i), 0); // no point at or right of 310
    }
    const kp::Axis& bottom = form->ch->bottomAxis();
    // The axis now runs from 310 to 410 and this is its right end. The markers ignore a pointer
    // there and keep X = 310, while panel 0 moves on to the new value.
    movePointer(*form, QPoint(bottom.calcPosValue(bottom.maximum()), form->ch->plotRect().center().y()));
    EXPECT_DOUBLE_EQ(form->Series4->x(0), 310);
    EXPECT_TRUE(form->sb->panelText(0).startsWith(QStringLiteral("X= 41"))); // the panels still follow
}

TEST_F(BenchWindow, CurveUnderThePointerIsNamedByItsComponentName)
{
    auto form = makeForm();
    // At X = 150 Series2 is at 4 sin 150 = 2, while the other two are both near -3.46, so just one
    // curve lies under the pointer.
    movePointer(*form, pixelOf(*form, 150, form->Series2->y(150)));
    EXPECT_EQ(form->sb->panelText(2), QStringLiteral("Title: Series2"));
    EXPECT_EQ(form->sb->panelText(3), QStringLiteral("Color: Green"));
    EXPECT_EQ(form->readoutState().HitSeriesTitle, QStringLiteral("Series2"));
    movePointer(*form, pixelOf(*form, 150, 10)); // over no curve: the last one found stays
    EXPECT_EQ(form->sb->panelText(2), QStringLiteral("Title: Series2"));
}

TEST_F(BenchWindow, OverlayIsABrokenVerticalLineWithTwoTicks)
{
    auto form = makeForm();
    const QPoint at(300, 120);
    movePointer(*form, at);
    const QImage image = form->ch->keptImage();
    const int height = form->ch->height();
    // With the pointer at row 120 the upper part covers rows 0 to 99 and the lower one starts at
    // row 140.
    for (int y = 0; y <= at.y() - 21; ++y)
        EXPECT_EQ(image.pixel(at.x(), y), kSilver) << "upper part, row " << y;
    for (int y = at.y() + 20; y < height; ++y)
        EXPECT_EQ(image.pixel(at.x(), y), kSilver) << "lower part, row " << y;
    int gapSilver = 0;
    for (int y = at.y() - 20; y <= at.y() + 19; ++y)
        gapSilver += image.pixel(at.x(), y) == kSilver;
    // The gap is the 40 rows from 100 to 139. Counting below 40 proves the line is interrupted,
    // yet tolerates other silver pixels of the chart in that column.
    EXPECT_LT(gapSilver, 40);
    for (int x = at.x() - 15; x <= at.x() - 6; ++x)
        EXPECT_EQ(image.pixel(x, at.y()), kSilver) << "left tick, column " << x;
    for (int x = at.x() + 6; x <= at.x() + 45; ++x)
        EXPECT_EQ(image.pixel(x, at.y()), kSilver) << "right tick, column " << x;
    EXPECT_NE(image.pixel(at.x() - 5, at.y()), kSilver);
    EXPECT_NE(image.pixel(at.x() + 5, at.y()), kSilver);

    // With the pointer 20 rows below the top edge the upper part is empty.
    movePointer(*form, QPoint(300, 20));
    // The upper part would end at row 20 - 21 = -1, so not even row 0 may be drawn.
    EXPECT_NE(form->ch->keptImage().pixel(300, 0), kSilver);
}

TEST_F(BenchWindow, PressShowsThePointsValuesNameAndColour)
{
    auto form = makeForm();
    // The handler as the chart raises it for point 30 of Series1 (4 sin 120 degrees).
    form->chClickSeries(form->Series1, 30, Qt::LeftButton, Qt::NoModifier, 0, 0);
    // A press shows the point's own values with two decimals, unlike a move, which shows the axis
    // text such as 57.3. Here 4 sin 120 = 3.464 becomes 3.46.
    EXPECT_EQ(form->sb->panelText(0), QStringLiteral("X= 30.00"));
    EXPECT_EQ(form->sb->panelText(1), QStringLiteral("Y= 3.46"));
    EXPECT_EQ(form->sb->panelText(2), QStringLiteral("Title: Series1"));
    EXPECT_EQ(form->sb->panelText(3), QStringLiteral("Color: clRed"));

    // At that pixel Series3 has a point too (4 cos 30 degrees is the same value), and the chart
    // tries the later series first: a real press there reports Series3.
    QTest::mouseClick(form->ch, Qt::LeftButton, Qt::NoModifier, pixelOf(*form, 30, form->Series1->y(30)));
    EXPECT_EQ(form->sb->panelText(1), QStringLiteral("Y= 3.46"));
    EXPECT_EQ(form->sb->panelText(2), QStringLiteral("Title: Series3"));
    EXPECT_EQ(form->sb->panelText(3), QStringLiteral("Color: clYellow"));

    // A real press on Series1 where no other curve is: point 45 (4 sin 180 degrees = 0)
    // is away from Series2 (2.83) and Series3 (2.83).
    QTest::mouseClick(form->ch, Qt::LeftButton, Qt::NoModifier, pixelOf(*form, 45, form->Series1->y(45)));
    EXPECT_EQ(form->sb->panelText(0), QStringLiteral("X= 45.00"));
    EXPECT_EQ(form->sb->panelText(2), QStringLiteral("Title: Series1"));
    EXPECT_EQ(form->sb->panelText(3), QStringLiteral("Color: clRed"));

    // A press on marker 1 after the markers moved to X = 57.3.
    movePointer(*form, pixelOf(*form, 57.3, 0));
    // Read back from the marker instead of assuming 57.3, since pixelOf rounds to a whole pixel
    // and the marker takes the value found there.
    const double x = form->Series4->x(1);
    QTest::mouseClick(form->ch, Qt::RightButton, Qt::NoModifier, pixelOf(*form, x, form->Series4->y(1)));
    EXPECT_EQ(form->sb->panelText(0), QStringLiteral("X= ") + kp::formatFixed(x, englishFormat()));
    EXPECT_EQ(form->sb->panelText(1),
              QStringLiteral("Y= ") + kp::formatFixed(form->Series4->y(1), englishFormat()));
    EXPECT_EQ(form->sb->panelText(2), QStringLiteral("Title: Series4"));
    // The colour is that of the pressed point, not one for the whole series: marker 1 belongs to
    // Series2 and is green.
    EXPECT_EQ(form->sb->panelText(3), QStringLiteral("Color: clGreen"));
}

TEST_F(BenchWindow, ScrolledPastAThousandIsNoFailure)
{
    auto form = makeForm();
    movePointer(*form, pixelReading(*form, 1000, 1));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
    // The text carries a thousand separator, yet the marker below must still get the number 1000.
    EXPECT_EQ(form->sb->panelText(0), QStringLiteral("X= 1,000"));
    EXPECT_DOUBLE_EQ(form->Series4->x(0), 1000);
}

} // namespace

namespace {

// The keyboard cursor walks Series1 and runs the bench's readout as the mouse at the point's
// pixel would; the chart's value reads the status bar's texts.
TEST_F(BenchWindow, KeysMoveTheReadoutAsTheMouseAtThePointsPixel)
{
    auto form = makeForm();
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(form->ch);
    ASSERT_NE(chart, nullptr);
    const auto panels = [&] {
        QStringList texts;
        for (int i = 0; i < form->sb->panelCount(); ++i)
            texts << form->sb->panelText(i);
        return texts;
    };
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int index;
    };
    // Each row starts where the previous one ended: no cursor, 0, 0 + 30 = 30, 31, 300, 300 - 30 =
    // 270, then 0. The bench's long step is therefore 30 points.
    const Case cases[] = {{Qt::Key_Right, Qt::NoModifier, 0},   {Qt::Key_Right, Qt::ShiftModifier, 30},
                          {Qt::Key_Right, Qt::NoModifier, 31},  {Qt::Key_End, Qt::NoModifier, 300},
                          {Qt::Key_Left, Qt::ShiftModifier, 270}, {Qt::Key_Home, Qt::NoModifier, 0}};
    for (const Case& c : cases) {
        QTest::keyClick(form->ch, c.key, c.modifiers);
        ASSERT_EQ(form->chKeys->index(), c.index);
        // Taken before the mouse move below, which runs the same readout again and would overwrite
        // the texts.
        const QStringList byKey = panels();
        const double markerX = form->Series4->x(0);
        const QString value = chart->text(QAccessible::Value);
        // The accessible value is made of the first four panels without the empty ones, joined by
        // commas.
        QStringList shown = byKey.mid(0, 4);
        shown.removeAll(QString());
        EXPECT_EQ(value, shown.join(QStringLiteral(", "))) << c.index;
        EXPECT_EQ(form->Series4->y(0), form->Series1->y(c.index)) << c.index << ": marker 0 on the point";
        // Sends a real pointer move to the pixel the key used. Panels, marker X and accessible
        // value must all come out as they did for the key.
        movePointer(*form, form->chKeys->pixelOf(c.index));
        EXPECT_EQ(panels(), byKey) << c.index;
        EXPECT_EQ(form->Series4->x(0), markerX) << c.index;
        EXPECT_EQ(chart->text(QAccessible::Value), value) << c.index;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

} // namespace
