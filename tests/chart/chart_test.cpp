// The chart widget: the series list, repainting (complete redraws, marking, expose from the kept
// image), one mapper shared by painting, readout and hit test, and a sample image of the
// programs' look.
#include "platform/failure.h"
#include "tests/chart/chartfixture.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using kptest::pixelAt;
using kptest::SampleChart;

TEST(ChartLook, SampleImageIsWrittenForInspection)
{
    SampleChart s;
    const QImage image = s.chart.renderImage(96);
    ASSERT_EQ(image.size(), QSize(kptest::kChartWidth, kptest::kChartHeight));
    EXPECT_EQ(pixelAt(image, 2, 2), 0x000000u) << "black background";
    EXPECT_TRUE(image.save(QStringLiteral("/tmp/kp-chart-sample.png")));
}

TEST(ChartLook, BottomAxisShowsThePointLabelsOnceTheFirstPointHasOne)
{
    SampleChart s;
    s.chart.bottomAxis().setGridVisible(false);
    const QRect plot = s.chart.plotRect();
    const QRect labelStrip(plot.left() - 40, plot.bottom() + 3, plot.width() + 80, 16);
    const QImage numbers = s.chart.renderImage(96).copy(labelStrip);

    s.curve->clear();
    for (int i = 0; i < 240; ++i)
        s.curve->addValue(i % 9, QStringLiteral("%1.11.26 %2:00")
                                     .arg(i / 8 + 1, 2, 10, QLatin1Char('0'))
                                     .arg(i % 8 * 3, 2, 10, QLatin1Char('0')));
    const QImage full = s.chart.renderImage(96);
    full.save(QStringLiteral("/tmp/kp-chart-labels.png"));
    const QImage labels = full.copy(labelStrip);
    EXPECT_NE(labels, numbers);

    s.curve->setX(0, 0); // nothing else changes, but the first label goes:
    s.curve->clear();
    s.curve->addValue(0);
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
    for (const int bad : {4, -1}) {
        try {
            s.chart.series(bad);
            ADD_FAILURE() << bad;
        } catch (const kp::ListIndexError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (%1)").arg(bad));
        }
    }
    EXPECT_EQ(s.curve->legendText(), QStringLiteral("Series1")) << "no title: the name";
    EXPECT_EQ(s.markers->legendText(), QStringLiteral("Metka"));
}

TEST(Chart, EveryChangeMarksTheChartForRepainting)
{
    SampleChart s;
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
        {"exact date-time", [&] { s.chart.bottomAxis().setExactDateTime(true); }},
        {"axis range", [&] { s.chart.bottomAxis().setMinMax(1, 2); }},
    };
    for (const auto& [what, change] : changes) {
        s.chart.repaintNow();
        ASSERT_FALSE(s.chart.isRepaintPending());
        change();
        EXPECT_TRUE(s.chart.isRepaintPending()) << what;
    }
}

TEST(Chart, RepaintNowRaisesAfterDrawInsideTheCall)
{
    SampleChart s; // never shown
    int redraws = 0;
    QObject::connect(&s.chart, &kp::Chart::afterDraw, [&](kp::Canvas&) { ++redraws; });
    s.chart.repaintNow();
    EXPECT_EQ(redraws, 1);
    s.chart.renderImage(120);
    EXPECT_EQ(redraws, 2);
}

class ShownChart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QObject::connect(&s.chart, &kp::Chart::afterDraw, [this](kp::Canvas& c) {
            ++redraws;
            c.setPenColor(clWhite);
            c.moveTo(tickX, 40);
            c.lineTo(tickX + 20, 40);
        });
        s.chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.chart));
        QCoreApplication::processEvents();
    }

    QImage onScreen() { return s.chart.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    SampleChart s;
    int redraws = 0;
    int tickX = 100;
};

TEST_F(ShownChart, MarkedChangesGiveOneRedrawFromTheEventLoop)
{
    ASSERT_GE(redraws, 1);
    const int before = redraws;
    s.markers->setX(0, 10);
    s.markers->setY(0, 1);
    s.chart.markForRepaint();
    EXPECT_EQ(redraws, before) << "later, not at once";
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws, before + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws, before + 1);
}

TEST_F(ShownChart, RepaintNowRedrawsOnceAndAPendingUpdateOnlyExposes)
{
    const int before = redraws;
    s.markers->setX(0, 10); // marked
    s.chart.repaintNow();
    EXPECT_EQ(redraws, before + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws, before + 1) << "the redraw already showed the change";
}

TEST_F(ShownChart, ExposeShowsTheKeptImageWithoutRedrawing)
{
    const int before = redraws;
    const QImage first = onScreen();
    EXPECT_EQ(pixelAt(first, 110, 40), 0xFFFFFFu) << "the overlay was drawn";

    tickX = 200; // what a new redraw would draw
    s.chart.repaint();
    const QImage exposed = onScreen();
    EXPECT_EQ(redraws, before) << "an expose raises no after-paint event";
    EXPECT_EQ(exposed, first);
    EXPECT_EQ(exposed, s.chart.keptImage().convertToFormat(QImage::Format_RGB32));

    s.chart.markForRepaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws, before + 1);
    const QImage redrawn = onScreen();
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
    const double perPixel = (bottom.maximum() - bottom.minimum()) / (s.chart.plotRect().width() - 1);
    for (const double x : {60.0, 150.0, 240.0}) { // where Series1 is far below Y = 3
        const QPoint p(bottom.calcPosValue(x), left.calcPosValue(3));
        EXPECT_EQ(pixelAt(image, p.x(), p.y()), 0xFFFF00u) << "yellow Normal line at " << x;
        EXPECT_EQ(pixelAt(image, p.x(), p.y() - 1), 0x000000u) << "one pixel wide";
        EXPECT_NE(s.chart.hitTestAt(*s.normal, p), -1) << x;
        EXPECT_EQ(s.chart.hitTestAt(*s.curve, p), -1) << x;
        EXPECT_NEAR(bottom.calcPosPoint(p.x()), x, perPixel / 2 + 1e-9);
        EXPECT_NEAR(left.calcPosPoint(p.y()), 3.0,
                    (left.maximum() - left.minimum()) / s.chart.plotRect().height());
    }
    const QPoint marker(bottom.calcPosValue(0), left.calcPosValue(0));
    EXPECT_EQ(pixelAt(image, marker.x(), marker.y()), 0xFF0000u) << "the last marker (red) on top";
    EXPECT_EQ(pixelAt(image, marker.x() - 4, marker.y()), 0x000000u) << "black outline";
    EXPECT_EQ(s.chart.hitTestAt(*s.markers, marker + QPoint(4, -4)), 0);
}

} // namespace
