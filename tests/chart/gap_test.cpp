// Missing values (NaN Y) in the picture: the curve breaks at them, with no pixel of its colour
// between the two neighbours of a NaN point; a NaN point of a point series has no marker; a
// series of NaN only draws nothing; and the points around a gap are still hit, the gap is not.
#include "chart/autorange.h"
#include "tests/chart/chartfixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using kptest::pixelAt;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr QRgb kLime = 0x00FF00;
constexpr QRgb kAqua = 0x00FFFF;

// Pixels of the colour in columns [left, right] of the plot's rows.
int countIn(const QImage& image, const QRect& plot, int left, int right, QRgb colour)
{
    int count = 0;
    for (int x = left; x <= right; ++x) {
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            count += pixelAt(image, x, y) == colour;
    }
    return count;
}

struct GapPicture
{
    const char* what;
    std::vector<double> y;
    int before; // the last point before the gap
    int after;  // the first point after it
};

class CurveAtAGap : public ::testing::TestWithParam<int> // the pen width
{
};

TEST_P(CurveAtAGap, BreaksBetweenTheNeighboursOfTheMissingPoints)
{
    const int pen = GetParam();
    const GapPicture pictures[] = {
        {"one NaN point", {1, 3, 2, 4, kNaN, 2, 3, 1, 2}, 3, 5},
        {"a run of NaN", {1, 3, 2, 4, kNaN, kNaN, kNaN, 1, 2}, 3, 7},
        {"a gap between equal values", {2, 2, 2, kNaN, 2, 2, 1}, 2, 4},
    };
    for (const GapPicture& p : pictures) {
        kptest::OneLineChart c(p.y, pen);
        const QImage image = c.chart.renderImage(96);
        const QRect plot = c.chart.plotRect();
        const kp::Axis& bottom = c.chart.bottomAxis();
        // Clear of the neighbours' own pixels and of the pen's round caps.
        const int margin = pen + 1;
        const int from = bottom.calcPosValue(c.line->x(p.before)) + margin;
        const int to = bottom.calcPosValue(c.line->x(p.after)) - margin;
        ASSERT_GT(to - from, 20) << p.what << ": the neighbours stand far apart";
        EXPECT_EQ(countIn(image, plot, from, to, kLime), 0) << p.what << ", pen " << pen;
        // The curve is there on both sides.
        EXPECT_GT(countIn(image, plot, bottom.calcPosValue(0), bottom.calcPosValue(1), kLime), 20) << p.what;
        const int last = c.line->count() - 1;
        EXPECT_GT(countIn(image, plot, bottom.calcPosValue(last - 1), bottom.calcPosValue(last), kLime), 20)
            << p.what;

        // The neighbours are hit, the gap is not.
        const kp::Axis& left = c.chart.leftAxis();
        const auto at = [&](int i) { return QPoint(bottom.calcPosValue(c.line->x(i)), left.calcPosValue(c.line->y(i))); };
        EXPECT_EQ(c.chart.hitTestAt(*c.line, at(p.before)), p.before) << p.what;
        EXPECT_EQ(c.chart.hitTestAt(*c.line, at(p.after)), p.after) << p.what;
        const QPoint middle = (at(p.before) + at(p.after)) / 2;
        EXPECT_EQ(c.chart.hitTestAt(*c.line, middle), -1) << p.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Pens, CurveAtAGap, ::testing::Values(1, 3));

TEST(MissingValues, ASeriesOfNaNOnlyDrawsNothing)
{
    kptest::OneLineChart c({kNaN, kNaN, kNaN, kNaN}, 2);
    const QImage image = c.chart.renderImage(96);
    const QRect plot = c.chart.plotRect();
    EXPECT_EQ(countIn(image, plot, plot.left(), plot.right(), kLime), 0);
    EXPECT_EQ(c.chart.leftAxis().minimum(), kp::kEmptyAutoRange.minimum) << "no values: the empty range";
    EXPECT_EQ(c.chart.leftAxis().maximum(), kp::kEmptyAutoRange.maximum);
    for (const int x : {plot.left() + 1, plot.center().x(), plot.right() - 1})
        EXPECT_EQ(c.chart.hitTestAt(*c.line, QPoint(x, plot.top())), -1) << x;
}

TEST(MissingValues, APointSeriesDrawsNoMarkerForANaNPoint)
{
    kp::Chart chart;
    chart.resize(kptest::kChartWidth, kptest::kChartHeight);
    kp::applyReadoutChartLook(chart);
    chart.bottomAxis().setGridVisible(false);
    chart.leftAxis().setGridVisible(false);
    auto* markers = chart.addSeries(std::make_unique<kp::PointSeries>());
    markers->setSeriesColor(clAqua);
    markers->addXY(0, 1);
    markers->addXY(1, kNaN);
    markers->addXY(2, 2);
    const QImage image = chart.renderImage(96);
    const QRect plot = chart.plotRect();
    const kp::Axis& bottom = chart.bottomAxis();
    const kp::Axis& left = chart.leftAxis();
    const int size = markers->pointerSize();
    const int middle = bottom.calcPosValue(1);
    EXPECT_EQ(countIn(image, plot, middle - size, middle + size, kAqua), 0) << "no marker for the NaN point";
    for (const int i : {0, 2}) {
        const QPoint centre(bottom.calcPosValue(markers->x(i)), left.calcPosValue(markers->y(i)));
        EXPECT_EQ(pixelAt(image, centre.x(), centre.y()), kAqua) << i;
        EXPECT_EQ(chart.hitTestAt(*markers, centre), i);
    }
    for (const int row : {plot.top(), plot.center().y(), plot.bottom()})
        EXPECT_EQ(chart.hitTestAt(*markers, QPoint(middle, row)), -1) << row;
}

} // namespace
