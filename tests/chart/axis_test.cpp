// Axes: label texts in two locales, automatic ranges (markers included), label steps and spacing,
// and which series gives the bottom axis its labels.
#include "chart/autorange.h"
#include "chart/axisticks.h"
#include "chart/chart.h"
#include "chart/chartpainter.h"
#include "chart/lineseries.h"
#include "chart/pointseries.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

kp::FormatSettings englishSettings()
{
    kp::FormatSettings fs;
    fs.decimalSeparator = QLatin1Char('.');
    fs.thousandSeparator = QLatin1Char(',');
    return fs;
}

kp::FormatSettings germanSettings()
{
    kp::FormatSettings fs;
    fs.decimalSeparator = QLatin1Char(',');
    fs.thousandSeparator = QLatin1Char('.');
    return fs;
}

// One axis value with the text expected under each of the two settings.
struct LabelCase
{
    double value;
    const char* english;
    const char* german;
};

TEST(AxisLabelText, FollowsTheChartsFormatSettings)
{
    // Labels have at most three decimals, rounded and without trailing zeros, and digits are
    // grouped in threes. 12.3456 becomes 12.346, 1234.5 stays at one decimal, and 0.0004 rounds to
    // a plain 0.
    const LabelCase cases[] = {
        {12.3456, "12.346", "12,346"},
        {240, "240", "240"},
        {1234.5, "1,234.5", "1.234,5"},
        {-2.5, "-2.5", "-2,5"},
        {0.0004, "0", "0"},
        {1000000, "1,000,000", "1.000.000"},
        {57.3, "57.3", "57,3"},
        {-1234.5678, "-1,234.568", "-1.234,568"},
    };
    kp::Chart chart;
    // One chart is used for both settings, so the second round also shows that the axes follow a
    // later change of format. The flag picks the matching column of the table.
    for (const auto& [settings, english] :
         {std::pair{englishSettings(), true}, std::pair{germanSettings(), false}}) {
        chart.setFormatSettings(settings);
        for (const LabelCase& c : cases) {
            const QString expected = QString::fromLatin1(english ? c.english : c.german);
            EXPECT_EQ(chart.bottomAxis().labelText(c.value), expected) << c.value;
            EXPECT_EQ(chart.leftAxis().labelText(c.value), expected) << c.value;
        }
    }
}

TEST(AutoRange, CoversEveryPointOfEverySeries)
{
    kp::LineSeries a;
    kp::LineSeries b;
    kp::LineSeries empty;
    // Values added without an X are numbered from 0, so this series spans X 0 to 240 at a constant
    // 3. The other one widens X down to -5 and the values to -2 and 7, and the empty one must not
    // pull in a 0.
    for (int i = 0; i <= 240; ++i)
        a.addValue(3);
    b.addXY(-5, 7);
    b.addXY(10, -2);
    const std::vector<const kp::Series*> all{&a, &b, &empty};
    // The flag selects the direction: false asks for the range of X, true for that of the values.
    const kp::ValueRange x = kp::autoRange(all, false, 400);
    const kp::ValueRange y = kp::autoRange(all, true, 300);
    EXPECT_EQ(x.minimum, -5);
    EXPECT_EQ(x.maximum, 240);
    EXPECT_EQ(y.minimum, -2);
    EXPECT_EQ(y.maximum, 7);
}

TEST(AutoRange, NoPointsAndSingleValues)
{
    kp::LineSeries empty;
    const kp::ValueRange none = kp::autoRange({&empty}, false, 400);
    EXPECT_EQ(none.minimum, kp::kEmptyAutoRange.minimum);
    EXPECT_EQ(none.maximum, kp::kEmptyAutoRange.maximum);
    kp::LineSeries flat;
    // Two equal values would give a range of no height, so it has to be widened on both sides of
    // 3.
    flat.addValue(3);
    flat.addValue(3);
    const kp::ValueRange y = kp::autoRange({&flat}, true, 300);
    EXPECT_LT(y.minimum, 3);
    EXPECT_GT(y.maximum, 3);
}

TEST(AutoRange, MissingValuesAreLeftOutOfTheValueRangeButKeepTheirX)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> long_(3000);
    // NaN at every multiple of 11 breaks up the data finely, and the run from 1000 to 1699 leaves
    // a long stretch without a single number.
    for (std::size_t i = 0; i < long_.size(); ++i)
        long_[i] = i % 11 == 0 || (i >= 1000 && i < 1700) ? nan : std::sin(double(i)) * 40 + double(i % 13);
    const std::vector<std::pair<const char*, std::vector<double>>> cases = {
        {"one NaN", {1, nan, 5}},
        {"NaN at both ends", {nan, nan, 2, 9, -4, nan}},
        {"NaN only", {nan, nan, nan}},
        {"runs of NaN over several pyramid blocks", long_},
    };
    for (const auto& [what, values] : cases) {
        kp::LineSeries s;
        for (const double v : values)
            s.addValue(v);
        // A plain scan of the values that are not NaN.
        double lo = std::numeric_limits<double>::infinity();
        // Starts with the limits reversed. If no number is found they stay that way, and lo > hi
        // below marks the case where the default range is expected.
        double hi = -lo;
        for (const double v : values) {
            if (!std::isnan(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        const kp::ValueRange y = kp::autoRange({&s}, true, 300);
        const kp::ValueRange x = kp::autoRange({&s}, false, 400);
        if (lo > hi) {
            EXPECT_EQ(y.minimum, kp::kEmptyAutoRange.minimum) << what;
            EXPECT_EQ(y.maximum, kp::kEmptyAutoRange.maximum) << what;
        } else {
            EXPECT_EQ(y.minimum, lo) << what;
            EXPECT_EQ(y.maximum, hi) << what;
        }
        // A missing value still takes up its place. For the six values with NaN at both ends the
        // value range is -4 to 9, while X runs from 0 to 5.
        EXPECT_EQ(x.minimum, 0) << what << ": every point keeps its X";
        EXPECT_EQ(x.maximum, double(values.size() - 1)) << what;
    }
}

TEST(AutoRange, LeavesRoomForWholeMarkersAtTheEdges)
{
    kp::Chart chart;
    chart.resize(544, 356);
    auto* line = chart.addSeries(std::make_unique<kp::LineSeries>());
    auto* markers = chart.addSeries(std::make_unique<kp::PointSeries>());
    // The values cycle through -3 to 3, so the expected limits of the left axis are known exactly.
    for (int i = 0; i <= 300; ++i)
        line->addXY(i, i % 7 - 3);
    markers->addXY(0, 0);
    // The automatic range, and the marker room in it, is computed by painting, so positions are
    // read after this call.
    chart.repaintNow();
    const QRect plot = chart.plotRect();
    const int size = markers->pointerSize();
    // The data's limits lie one pointer size inside the plot on each side, which keeps a marker at
    // (0, 0) from being cut off at the left edge.
    EXPECT_EQ(chart.bottomAxis().calcPosValue(0), plot.left() + size);
    EXPECT_EQ(chart.bottomAxis().calcPosValue(300), plot.right() - size);
    EXPECT_EQ(chart.leftAxis().calcPosValue(3), plot.top() + size);
    EXPECT_EQ(chart.leftAxis().calcPosValue(-3), plot.bottom() - size);

    // The room depends on there being marker points, not on the series being in the chart: once it
    // is empty the axis returns to exactly 0 to 300.
    markers->clear();
    chart.repaintNow();
    EXPECT_EQ(chart.bottomAxis().minimum(), 0) << "no markers, no room";
    EXPECT_EQ(chart.bottomAxis().maximum(), 300);
}

TEST(AxisRange, MinimumAndMaximumAreThoseOfTheLastPaint)
{
    kp::Chart chart;
    chart.resize(400, 300);
    auto* line = chart.addSeries(std::make_unique<kp::LineSeries>());
    line->addValue(1);
    line->addValue(2);
    chart.repaintNow();
    // Two values lie at X 0 and 1. Adding a third does not change the maximum until the next paint
    // brings it to 2.
    EXPECT_EQ(chart.bottomAxis().maximum(), 1);
    line->addValue(5);
    EXPECT_EQ(chart.bottomAxis().maximum(), 1) << "not painted yet";
    chart.repaintNow();
    EXPECT_EQ(chart.bottomAxis().maximum(), 2);
    EXPECT_EQ(chart.leftAxis().maximum(), 5);
    EXPECT_TRUE(chart.bottomAxis().isAutomatic());

    // A range set by hand applies at once, without a paint, and ends the automatic mode. undoZoom
    // then brings back the maximum of 2, again with no repaint here.
    chart.bottomAxis().setMinMax(0.5, 1.5);
    EXPECT_FALSE(chart.bottomAxis().isAutomatic());
    EXPECT_EQ(chart.bottomAxis().minimum(), 0.5);
    EXPECT_EQ(chart.bottomAxis().maximum(), 1.5);
    chart.undoZoom();
    EXPECT_EQ(chart.bottomAxis().maximum(), 2);
}

TEST(AxisTicks, NiceSteps)
{
    // The step is the smallest 1, 2 or 5 times a power of ten that is not below the minimum: 17
    // gives 20, 3000 gives 5000 and 6 gives 10. Very small minimums and 0 end at kMinLabelStep, so
    // the step never becomes zero.
    const struct
    {
        double min;
        double expected;
    } cases[] = {{0.7, 1},
                 {1, 1},
                 {1.2, 2},
                 {2.5, 5},
                 {5, 5},
                 {6, 10},
                 {0.3, 0.5},
                 {17, 20},
                 {3000, 5000},
                 {1e-6, kp::kMinLabelStep},
                 {0, kp::kMinLabelStep}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(kp::niceStep(c.min), c.expected) << c.min;
}

TEST(AxisTicks, ValuesAtMultiplesOfTheStepWithinTheRange)
{
    EXPECT_EQ(kp::tickValues(-4.3, 4.3, 2), (std::vector<double>{-4, -2, 0, 2, 4}));
    EXPECT_EQ(kp::tickValues(0, 300, 50), (std::vector<double>{0, 50, 100, 150, 200, 250, 300}));
    // The ticks are 0.2, 0.3 and 0.4. The range limits are not multiples of the step and get none.
    EXPECT_EQ(kp::tickValues(0.15, 0.45, 0.1).size(), 3u);
    const std::vector<double> crossing = kp::tickValues(-0.3, 0.3, 0.1);
    ASSERT_EQ(crossing.size(), 7u);
    // Tested by its sign bit because -0.0 compares equal to 0. The seven ticks run from -0.3 to
    // 0.3, which puts zero at index 3.
    EXPECT_FALSE(std::signbit(crossing[3])) << "zero without a minus sign";
    // A reversed range yields no ticks. The long one would have a billion and is held to
    // kMaxTicks.
    EXPECT_TRUE(kp::tickValues(5, 1, 1).empty());
    EXPECT_LE(kp::tickValues(0, 1e9, 1).size(), std::size_t(kp::kMaxTicks));
}

TEST(AxisTicks, LabelsOverlappingThePreviousOneAreLeftOut)
{
    // With a gap of 4, a label must start at least 4 after the end of the last kept one. After 0
    // to 50 that means 54, so 53 is refused. Had the refused label ending at 80 counted, 54 would
    // fail too. Once 54 to 90 is kept, the limit is 94.
    kp::LabelSpacer spacer(4);
    EXPECT_TRUE(spacer.accept(0, 50));
    EXPECT_FALSE(spacer.accept(30, 80)) << "overlaps";
    EXPECT_FALSE(spacer.accept(53, 90)) << "closer than the gap";
    EXPECT_TRUE(spacer.accept(54, 90)) << "compared with the last kept label, not the left-out ones";
    EXPECT_FALSE(spacer.accept(92, 100));
}

TEST(BottomLabels, PointLabelsOnceASeriesHasPointsWithAFirstLabel)
{
    kp::LineSeries empty;
    kp::LineSeries numbers;
    // Its first point has no label, so this series does not count as labelled despite the label on
    // its second.
    numbers.addValue(1);
    numbers.addValue(2, QStringLiteral("late label"));
    kp::LineSeries labelled;
    labelled.addValue(3, QStringLiteral("01.12.26 00:00"));
    kp::PointSeries markers;
    markers.addXY(0, 0);

    kp::LineSeries forecast;
    forecast.addXY(300, 5, QStringLiteral("16.12.26 00:00"));
    using Sources = std::vector<const kp::Series*>;

    EXPECT_EQ(kp::bottomLabelSources({}), Sources{});
    EXPECT_EQ(kp::bottomLabelSources({&empty, &markers}), Sources{});
    EXPECT_EQ(kp::bottomLabelSources({&numbers}), Sources{}) << "only the first point's label counts";
    EXPECT_EQ(kp::bottomLabelSources({&empty, &numbers, &labelled, &markers}), Sources{&labelled});
    EXPECT_EQ(kp::bottomLabelSources({&labelled, &markers, &forecast}), (Sources{&labelled, &forecast}))
        << "every labelled series, in series order";
    // Without points there is no first label either, so the series stops being a source.
    labelled.clear();
    EXPECT_EQ(kp::bottomLabelSources({&labelled}), Sources{});
}

} // namespace
