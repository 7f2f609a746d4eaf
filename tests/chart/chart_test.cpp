// The chart widget: the series list, repainting (complete redraws, marking, expose from the kept
// image), one mapper shared by painting, readout and hit test, and a sample image of the
// programs' look.
#include "platform/failure.h"
#include "tests/chart/chartfixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

namespace {

using kptest::pixelAt;
using kptest::SampleChart;

// Pixels within the rectangle that pass the test.
template <class Test> int countWhere(const QImage& image, const QRect& area, Test test)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // The bounds of a QRect are inclusive, hence <= in both loops, and a true test adds 1 to
        // the count.
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(QColor(pixelAt(image, x, y)));
    }
    return count;
}

// Pixels of the colour within the rectangle.
int countIn(const QImage& image, const QRect& area, QRgb colour)
{
    // A QColor made from an RGB value is opaque, so the plain colour needs the full alpha byte
    // before the two can be equal.
    return countWhere(image, area, [&](const QColor& c) { return c.rgb() == (colour | 0xFF000000u); });
}

// Text is smoothed: its pixels lie between its colour and the background.
bool bluish(const QColor& c)
{
    // Accepts any clearly blue shade with little red or green, so the softened edges of the
    // letters count as well as their cores.
    return c.blue() > 0x60 && c.red() < 0x40 && c.green() < 0x40;
}
bool whitish(const QColor& c)
{
    // Passes any grey brighter than 0x60, silver included. The areas searched for labels therefore
    // leave out the silver axis lines.
    return c.red() > 0x60 && c.red() == c.green() && c.green() == c.blue();
}

// Whether the colour is within one pixel of (x, y).
bool near(const QImage& image, QPoint p, QRgb colour)
{
    return countIn(image, QRect(p - QPoint(1, 1), QSize(3, 3)), colour) > 0;
}

TEST(ChartLook, SampleImageShowsTheProgramsLook)
{
    SampleChart s;
    const QImage image = s.chart.renderImage(96);
    // Asserted because the checks that follow read pixels at positions that make sense only for
    // this size.
    ASSERT_EQ(image.size(), QSize(kptest::kChartWidth, kptest::kChartHeight));
    const QRect plot = s.chart.plotRect();
    const kp::Axis& bottom = s.chart.bottomAxis();
    const kp::Axis& left = s.chart.leftAxis();
    // Finds picture positions through the chart's own axes, so the checks stay right if the
    // margins or the layout change.
    const auto at = [&](double x, double y) { return QPoint(bottom.calcPosValue(x), left.calcPosValue(y)); };

    EXPECT_EQ(pixelAt(image, 2, 2), 0x000000u) << "black background";
    EXPECT_GT(countWhere(image, QRect(0, 0, image.width(), plot.top()), bluish), 50) << "the blue title above";
    // Silver axis lines along the plot's left and bottom edges (the curves may cross them).
    EXPECT_GT(countIn(image, QRect(plot.left(), plot.top(), 1, plot.height()), 0xC0C0C0u), plot.height() * 3 / 4);
    // Asks for three quarters of the line and not all of it, since curves drawn over the axis hide
    // some of its pixels.
    EXPECT_GT(countIn(image, QRect(plot.left(), plot.bottom(), plot.width(), 1), 0xC0C0C0u), plot.width() * 3 / 4);
    EXPECT_GT(countWhere(image, QRect(0, plot.bottom() + 2, plot.right(), image.height() - plot.bottom() - 2),
                         whitish),
              20)
        << "white labels under the plot";
    EXPECT_GT(countWhere(image, QRect(0, plot.top(), plot.left() - 1, plot.height()), whitish), 20)
        << "white labels left of the plot";
    // The legend right of the plot: a white box with a swatch of each series' colour.
    const QRect legend(plot.right() + 2, plot.top(), image.width() - plot.right() - 2, plot.height());
    EXPECT_GT(countIn(image, legend, 0xFFFFFFu), 200) << "the legend's box";
    // Green, yellow and red belong to the curve, the normal level and the critical level.
    for (const QRgb swatch : {0x00FF00u, 0xFFFF00u, 0xFF0000u})
        EXPECT_GT(countIn(image, legend, swatch), 20) << std::hex << swatch;
    // The curves where their points are: Series1 (lime) at points away from the other lines,
    // Normal (yellow) at Y = 3 and Critical (red) at Y = 4, and the last marker (red) at (0, 0).
    for (const int x : {45, 67, 135, 157, 247}) {
        // The same number serves as point index and as X, because the curve's points are numbered
        // from 0 along the axis.
        const double y = s.curve->y(x);
        EXPECT_TRUE(near(image, at(x, y), 0x00FF00u)) << "Series1 at " << x;
    }
    // The level lines are horizontal and can be checked at the exact pixel. The sloping curve
    // above gets a tolerance of one pixel instead.
    EXPECT_EQ(pixelAt(image, at(250, 3).x(), at(250, 3).y()), 0xFFFF00u) << "Normal";
    EXPECT_EQ(pixelAt(image, at(250, 4).x(), at(250, 4).y()), 0xFF0000u) << "Critical";
    EXPECT_EQ(pixelAt(image, at(0, 0).x(), at(0, 0).y()), 0xFF0000u) << "the last marker";

    // Written for inspection into the test's own folder; the file holds the same picture.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("chart-sample.png"));
    ASSERT_TRUE(image.save(path));
    // PNG keeps every pixel, but the loaded image may use another pixel format, and images of
    // different formats do not compare equal. Both are converted first.
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));
}

TEST(ChartLook, BottomAxisShowsThePointLabelsOnceTheFirstPointHasOne)
{
    SampleChart s;
    // Without grid lines, a difference between the strips comes from the labels and not from the
    // grid.
    s.chart.bottomAxis().setGridVisible(false);
    const QRect plot = s.chart.plotRect();
    // Starts three pixels below the plot and reaches 40 pixels past either side, because a label
    // centred on an end of the axis sticks out there.
    const QRect labelStrip(plot.left() - 40, plot.bottom() + 3, plot.width() + 80, 16);
    // Kept as the reference for numeric labels, to be compared again at the end.
    const QImage numbers = s.chart.renderImage(96).copy(labelStrip);

    s.curve->clear();
    // Gives eight labels a day, three hours apart. Point 9 has 9 / 8 + 1 = 2 and 9 % 8 * 3 = 3, so
    // it reads "02.11.26 03:00", and point 239 reads "30.11.26 21:00".
    for (int i = 0; i < 240; ++i)
        s.curve->addValue(i % 9, QStringLiteral("%1.11.26 %2:00")
                                     .arg(i / 8 + 1, 2, 10, QLatin1Char('0'))
                                     .arg(i % 8 * 3, 2, 10, QLatin1Char('0')));
    const QImage labels = s.chart.renderImage(96).copy(labelStrip);
    EXPECT_NE(labels, numbers);

    s.curve->setX(0, 0); // nothing else changes, but the first label goes:
    s.curve->clear();
    s.curve->addValue(0);
    // Only the second point has a label. The axis goes by the first one, so this label must not
    // switch it away from numbers.
    s.curve->addValue(1, QStringLiteral("later"));
    EXPECT_EQ(s.chart.renderImage(96).copy(labelStrip), numbers) << "numbers again";
}

TEST(Chart, SeriesAreKeptInOrderAndLookedUpWithTheListError)
{
    SampleChart s;
    ASSERT_EQ(s.chart.seriesCount(), 4);
    EXPECT_EQ(s.chart.series(0), s.curve);
    EXPECT_EQ(s.chart.series(3), s.markers);
    EXPECT_EQ(s.curve->chart(), &s.chart);
    EXPECT_EQ(s.chart.series(2)->name(), QStringLiteral("Series3")) << "default component names";
    // One past the last index and one below the first, the two nearest values that must be
    // refused.
    for (const int bad : {4, -1}) {
        try {
            s.chart.series(bad);
            // Reached only when the lookup did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << bad;
        } catch (const kp::ListIndexError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (%1)").arg(bad));
        }
    }
    EXPECT_EQ(s.curve->legendText(), QStringLiteral("Series1")) << "no title: the name";
    EXPECT_EQ(s.markers->legendText(), QStringLiteral("Metka"));
}

// A series added after the markers and removed again (the viewer's forecast): the chart is as it
// was, and a series added later, perhaps where the removed one lay in memory, is drawn and hit as
// its own points say.
TEST(Chart, RemovedSeriesLeavesNoTraceAndANewOneStartsAfresh)
{
    SampleChart s;
    s.chart.bottomAxis().setGridVisible(false);
    s.chart.leftAxis().setGridVisible(false);
    // The picture to which the chart must return, pixel for pixel, once the added series is gone.
    const QImage before = s.chart.renderImage(96);
    // Adds a flat line of 301 points at the given level. The chart takes ownership of the series,
    // so the returned pointer is good only until the series is removed.
    const auto addLevel = [&s](double level) {
        kp::LineSeries* line = s.chart.addSeries(std::make_unique<kp::LineSeries>());
        line->setSeriesColor(clAqua);
        line->setTitle(QStringLiteral("Forecast"));
        for (int i = 0; i <= 300; ++i)
            line->addValue(level);
        return line;
    };
    constexpr QRgb kAqua = 0x00FFFF;
    const QRect plot = s.chart.plotRect();
    kp::LineSeries* first = addLevel(1);
    // Worked out while the first line is there and used again at the end, to show that its old
    // place no longer answers.
    const QPoint onFirst(s.chart.bottomAxis().calcPosValue(150), s.chart.leftAxis().calcPosValue(1));
    EXPECT_GT(countIn(s.chart.renderImage(96), plot, kAqua), 0);
    // A result of -1 means that no point was hit. Checking for a hit now gives the later miss its
    // meaning.
    EXPECT_NE(s.chart.hitTestAt(*first, onFirst), -1);

    // Stored as a number before the removal, because the pointer itself must not be used once the
    // series has been destroyed.
    const auto firstAddress = reinterpret_cast<std::uintptr_t>(first);
    s.chart.removeSeries(first);
    EXPECT_EQ(s.chart.seriesCount(), 4);
    EXPECT_EQ(s.chart.series(3), s.markers);
    // Removal has to mark the chart like any other change, or a shown chart would keep displaying
    // the line.
    EXPECT_TRUE(s.chart.isRepaintPending());
    EXPECT_EQ(s.chart.renderImage(96), before) << "the legend row and the line are gone";
    // Lives on the stack and was never added, so removeSeries must neither destroy it nor change
    // the list.
    kp::LineSeries stranger;
    s.chart.removeSeries(&stranger); // not the chart's: nothing happens
    EXPECT_EQ(s.chart.seriesCount(), 4);

    // The same number of points at another level: drawn and hit there, nowhere at the old level.
    kp::LineSeries* second = addLevel(2);
    const QImage after = s.chart.renderImage(96);
    const QPoint onSecond(s.chart.bottomAxis().calcPosValue(150), s.chart.leftAxis().calcPosValue(2));
    EXPECT_EQ(pixelAt(after, onSecond.x(), onSecond.y()), kAqua);
    // Searches three rows around the old level across the whole plot. The message tells whether
    // the allocator reused the address, as that is the case most likely to expose stale data.
    EXPECT_EQ(countIn(after, QRect(plot.left(), onFirst.y() - 1, plot.width(), 3), kAqua), 0)
        << (reinterpret_cast<std::uintptr_t>(second) == firstAddress ? "at the removed one's address"
                                                                     : "at another address");
    EXPECT_NE(s.chart.hitTestAt(*second, onSecond), -1);
    // The old position must miss the new line, so the hit test has to work from the new points and
    // not from positions kept earlier.
    EXPECT_EQ(s.chart.hitTestAt(*second, onFirst), -1);
}

TEST(Chart, EveryChangeMarksTheChartForRepainting)
{
    SampleChart s;
    // Each row pairs a name for the failure message with one change. All of them act on the same
    // chart, so later rows run on what earlier ones left behind.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"add value", [&] { s.curve->addValue(1); }},
        {"add point", [&] { s.curve->addXY(1, 1); }},
        {"set X", [&] { s.markers->setX(0, 5); }},
        {"set Y", [&] { s.markers->setY(0, 5); }},
        {"title", [&] { s.curve->setTitle(QStringLiteral("K")); }},
        {"pen width", [&] { s.critical->setPenWidth(1); }},
        {"series colour", [&] { s.curve->setSeriesColor(clAqua); }},
        {"clear", [&] { s.normal->clear(); }},
        {"chart title", [&] { s.chart.setTitle({QStringLiteral("x")}); }},
        {"background", [&] { s.chart.setBackgroundColor(clNavy); }},
        {"axis colour", [&] { s.chart.leftAxis().setAxisColor(clRed); }},
        {"labels angle", [&] { s.chart.bottomAxis().setLabelsAngle(90); }},
        {"ticks width", [&] { s.chart.leftAxis().setTicksWidth(3); }},
        {"axis range", [&] { s.chart.bottomAxis().setMinMax(1, 2); }},
    };
    for (const auto& [what, change] : changes) {
        // Clears the mark left by the row before. Otherwise a change that marks nothing would
        // still seem to pass.
        s.chart.repaintNow();
        ASSERT_FALSE(s.chart.isRepaintPending());
        change();
        EXPECT_TRUE(s.chart.isRepaintPending()) << what;
    }
}

TEST(Chart, RepaintNowRaisesAfterDrawInsideTheCall)
{
    // With no window on screen no paint event can arrive, so the count comes from the calls below
    // alone.
    SampleChart s; // never shown
    int redraws = 0;
    QObject::connect(&s.chart, &kp::Chart::afterDraw, [&](kp::Canvas&) { ++redraws; });
    s.chart.repaintNow();
    EXPECT_EQ(redraws, 1);
    // Rendering to an image raises the event as well, even when nothing has changed since the last
    // redraw.
    s.chart.renderImage(120);
    EXPECT_EQ(redraws, 2);
}

// Holds a chart that is really on screen, with a white line drawn after each redraw. The counter
// shows how often the chart was drawn, and the line shows which redraw is being displayed.
class ShownChart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QObject::connect(&s.chart, &kp::Chart::afterDraw, [this](kp::Canvas& c) {
            ++redraws;
            c.setPenColor(clWhite);
            // Reads tickX when the event comes, so a test can change it and see whether the
            // picture follows. The line covers tickX up to tickX + 19 in row 40.
            c.moveTo(tickX, 40);
            c.lineTo(tickX + 20, 40);
        });
        s.chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.chart));
        // Lets the paint events from showing the window finish, so that a test starts with a
        // settled count.
        QCoreApplication::processEvents();
    }

    // Grabs what the widget paints, in the one format that the image comparisons use. The expose
    // test relies on this raising no redraw of its own.
    QImage onScreen() { return s.chart.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    SampleChart s;
    int redraws = 0;
    int tickX = 100;
};

TEST_F(ShownChart, MarkedChangesGiveOneRedrawFromTheEventLoop)
{
    // Showing the window may cause more than one redraw, so the tests compare with the count found
    // at their start.
    ASSERT_GE(redraws, 1);
    const int before = redraws;
    s.markers->setX(0, 10);
    s.markers->setY(0, 1);
    // The third mark in a row. However many there are before the event loop runs, they must end in
    // a single redraw.
    s.chart.markForRepaint();
    EXPECT_EQ(redraws, before) << "later, not at once";
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws, before + 1);
    // A second round of events shows that no further redraw was left in the queue.
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws, before + 1);
}

TEST_F(ShownChart, RepaintNowRedrawsOnceAndAPendingUpdateOnlyExposes)
{
    const int before = redraws;
    s.markers->setX(0, 10); // marked
    // Redraws at once and clears the mark, so the update already queued by setX finds nothing to
    // draw and only shows the kept image.
    s.chart.repaintNow();
    EXPECT_EQ(redraws, before + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws, before + 1) << "the redraw already showed the change";
}

TEST_F(ShownChart, ExposeShowsTheKeptImageWithoutRedrawing)
{
    const int before = redraws;
    const QImage first = onScreen();
    // Pixel 110 lies inside the line from 100 to 119. This proves that the overlay is part of the
    // image before the test relies on it.
    EXPECT_EQ(pixelAt(first, 110, 40), 0xFFFFFFu) << "the overlay was drawn";

    tickX = 200; // what a new redraw would draw
    // Qt's own repaint, which paints the widget at once without marking the chart. It stands for
    // the window being uncovered.
    s.chart.repaint();
    const QImage exposed = onScreen();
    EXPECT_EQ(redraws, before) << "an expose raises no after-paint event";
    // With tickX now 200, a hidden redraw would have moved the line and made the two pictures
    // differ.
    EXPECT_EQ(exposed, first);
    EXPECT_EQ(exposed, s.chart.keptImage().convertToFormat(QImage::Format_RGB32));

    s.chart.markForRepaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws, before + 1);
    const QImage redrawn = onScreen();
    // After a real redraw the line covers 200 to 219, so 210 is white and the old place at 110 is
    // not.
    EXPECT_EQ(pixelAt(redrawn, 210, 40), 0xFFFFFFu);
    EXPECT_NE(pixelAt(redrawn, 110, 40), 0xFFFFFFu);
}

TEST(Chart, PaintingReadoutAndHitTestShareOneMapper)
{
    SampleChart s;
    s.chart.bottomAxis().setGridVisible(false);
    s.chart.leftAxis().setGridVisible(false);
    const QImage image = s.chart.renderImage(96);
    const kp::Axis& bottom = s.chart.bottomAxis();
    const kp::Axis& left = s.chart.leftAxis();
    // A plot w pixels wide has w - 1 steps between its first and last pixel, hence the - 1.
    const double perPixel = (bottom.maximum() - bottom.minimum()) / (s.chart.plotRect().width() - 1);
    for (const double x : {60.0, 150.0, 240.0}) { // where Series1 is far below Y = 3
        // One point from the axes is used for the picture, for the hit test and for reading the
        // value back, so a rounding that differs in one of them shows here.
        const QPoint p(bottom.calcPosValue(x), left.calcPosValue(3));
        EXPECT_EQ(pixelAt(image, p.x(), p.y()), 0xFFFF00u) << "yellow Normal line at " << x;
        EXPECT_EQ(pixelAt(image, p.x(), p.y() - 1), 0x000000u) << "one pixel wide";
        // The same point must hit the level line and miss the curve, so the hit test looks only at
        // the series it is given.
        EXPECT_NE(s.chart.hitTestAt(*s.normal, p), -1) << x;
        EXPECT_EQ(s.chart.hitTestAt(*s.curve, p), -1) << x;
        // Rounding to a whole pixel moves a value by at most half a pixel, so that is the
        // allowance. The tiny extra term absorbs floating-point error.
        EXPECT_NEAR(bottom.calcPosPoint(p.x()), x, perPixel / 2 + 1e-9);
        // The vertical check is looser, about one whole pixel's worth of Y.
        EXPECT_NEAR(left.calcPosPoint(p.y()), 3.0,
                    (left.maximum() - left.minimum()) / s.chart.plotRect().height());
    }
    const QPoint marker(bottom.calcPosValue(0), left.calcPosValue(0));
    EXPECT_EQ(pixelAt(image, marker.x(), marker.y()), 0xFF0000u) << "the last marker (red) on top";
    EXPECT_EQ(pixelAt(image, marker.x() - 4, marker.y()), 0x000000u) << "black outline";
    // A point four pixels right of and above the centre still counts as the marker. The result is
    // the index of the point hit, here 0, which differs from the -1 of a miss.
    EXPECT_EQ(s.chart.hitTestAt(*s.markers, marker + QPoint(4, -4)), 0);
}

} // namespace
