// What the chart draws for a forecast after the measured curve: the bottom axis's point labels
// continued over a second labelled series past the first one's end, a dashed line, and the now
// line, a drawing of the chart's own under the markers and the after-paint overlay.
#include "chart/chartpainter.h"
#include "tests/chart/chartfixture.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

namespace {

using kptest::pixelAt;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr QRgb kLime = 0x00FF00;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kSilver = 0xC0C0C0;
constexpr QRgb kYellow = 0xFFFF00;

kp::ChartLayout layoutOf(const kp::Chart& chart)
{
    kp::ChartLayout layout;
    layout.size = chart.size();
    layout.plot = chart.plotRect();
    return layout;
}

// ---- labels past the first labelled series --------------------------------------------------

constexpr int kCurvePoints = 240;   // X 0 to 239
constexpr int kCurveLabelled = 200; // "c0" to "c199"
constexpr int kForecastFrom = 236;  // the forecast's X 236 to 259 overlap the curve's last four
constexpr int kForecastPoints = 24;

// A curve, a marker series between (as in the viewer) and a forecast series after it, whose
// points are labelled "f..." when `labelForecast` is set and carry no labels otherwise.
struct CurveAndForecast
{
    kp::Chart chart;
    kp::LineSeries* curve = nullptr;
    kp::PointSeries* markers = nullptr;
    kp::LineSeries* forecast = nullptr;

    explicit CurveAndForecast(bool labelForecast)
    {
        chart.resize(kptest::kChartWidth, kptest::kChartHeight);
        kp::applyReadoutChartLook(chart);
        chart.bottomAxis().setGridVisible(false);
        chart.leftAxis().setGridVisible(false);
        curve = chart.addSeries(std::make_unique<kp::LineSeries>());
        markers = chart.addSeries(std::make_unique<kp::PointSeries>());
        forecast = chart.addSeries(std::make_unique<kp::LineSeries>());
        // The curve's last points carry no labels, so nothing but the rule keeps the forecast's
        // labels off the curve's range.
        for (int i = 0; i < kCurvePoints; ++i)
            curve->addValue(i % 9, i < kCurveLabelled ? QStringLiteral("c%1").arg(i) : QString());
        markers->addXY(0, 0);
        for (int i = 0; i < kForecastPoints; ++i) {
            const int x = kForecastFrom + i;
            forecast->addXY(x, x < kCurvePoints ? kNaN : 5,
                            labelForecast ? QStringLiteral("f%1").arg(x) : QString());
        }
    }
};

TEST(ForecastLabels, ContinuePastTheFirstSeriesEndWithoutCrossingIt)
{
    CurveAndForecast c(true);
    const QImage device = c.chart.renderImage(96);
    const int curveEnd = c.chart.bottomAxis().calcPosValue(kCurvePoints - 1);
    std::vector<const kp::Series*> all;
    for (int i = 0; i < c.chart.seriesCount(); ++i)
        all.push_back(c.chart.series(i));
    const std::vector<kp::AxisLabel> labels =
        kp::bottomAxisLabels(c.chart.bottomAxis(), kp::bottomLabelSources(all), layoutOf(c.chart), device);

    int curveLabels = 0;
    int forecastLabels = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const kp::AxisLabel& label = labels[i];
        const int x = label.text.mid(1).toInt();
        EXPECT_EQ(label.pixel, c.chart.bottomAxis().calcPosValue(x)) << label.text.toStdString();
        if (label.text.startsWith(QLatin1Char('c'))) {
            ++curveLabels;
            EXPECT_EQ(forecastLabels, 0) << "the curve's labels come first";
        } else {
            ++forecastLabels;
            EXPECT_GT(label.pixel, curveEnd) << label.text.toStdString() << ": within the curve's range";
        }
        if (i > 0) {
            EXPECT_GT(label.pixel, labels[i - 1].pixel) << "left to right";
        }
    }
    EXPECT_GT(curveLabels, 3);
    EXPECT_GT(forecastLabels, 0) << "the labels stop at the curve's end";
}

// In the picture: the band below the plot right of the curve's labels holds the forecast's label
// texts, and stays empty when the forecast carries no labels.
TEST(ForecastLabels, DrawnBelowThePlotRightOfTheCurve)
{
    CurveAndForecast labelled(true);
    CurveAndForecast unlabelled(false);
    const QImage withLabels = labelled.chart.renderImage(96);
    const QImage withoutLabels = unlabelled.chart.renderImage(96);
    const QRect plot = labelled.chart.plotRect();
    ASSERT_EQ(plot, unlabelled.chart.plotRect());

    std::vector<const kp::Series*> all{labelled.curve, labelled.markers, labelled.forecast};
    const std::vector<kp::AxisLabel> labels = kp::bottomAxisLabels(
        labelled.chart.bottomAxis(), kp::bottomLabelSources(all), layoutOf(labelled.chart), withLabels);
    const auto first = std::find_if(labels.begin(), labels.end(), [](const kp::AxisLabel& l) {
        return l.text.startsWith(QLatin1Char('f'));
    });
    ASSERT_NE(first, labels.end());
    // The first forecast label's columns: no curve label reaches into them (the labels are spaced).
    const QFontMetrics metrics(labelled.chart.bottomAxis().look().labelsFont, &withLabels);
    const int half = metrics.horizontalAdvance(first->text) / 2;
    // Below the ticks (tick length 4 under the axis line, then the label gap).
    const int labelsTop = plot.bottom() + labelled.chart.bottomAxis().look().tickLength + 2;
    int lit = 0;
    int litWithout = 0;
    for (int x = first->pixel - half; x <= first->pixel + half; ++x) {
        for (int y = labelsTop; y < withLabels.height(); ++y) {
            lit += pixelAt(withLabels, x, y) != kBlack;
            litWithout += pixelAt(withoutLabels, x, y) != kBlack;
        }
    }
    EXPECT_GT(lit, 10) << "the forecast's first label is drawn";
    EXPECT_EQ(litWithout, 0);
}

// ---- a dashed line ---------------------------------------------------------------------------

// Runs of lime and of other pixels along a row, between two columns.
struct Runs
{
    int lit = 0;
    std::vector<int> litRuns;
    std::vector<int> darkRuns;
};

Runs runsAlong(const QImage& image, int row, int from, int to)
{
    Runs runs;
    bool wasLit = false;
    int length = 0;
    for (int x = from; x <= to; ++x) {
        const bool isLit = pixelAt(image, x, row) == kLime;
        runs.lit += isLit;
        if (x > from && isLit != wasLit) {
            (wasLit ? runs.litRuns : runs.darkRuns).push_back(length);
            length = 0;
        }
        wasLit = isLit;
        ++length;
    }
    (wasLit ? runs.litRuns : runs.darkRuns).push_back(length);
    return runs;
}

TEST(DashedLine, DrawnInDashesAlongItsRowAndSolidOtherwise)
{
    const std::vector<double> flat(101, 2.0);
    kptest::OneLineChart dashed(flat);
    dashed.line->setPenStyle(Qt::DashLine);
    kptest::OneLineChart solid(flat);
    const QImage dashedImage = dashed.chart.renderImage(96);
    const QImage solidImage = solid.chart.renderImage(96);
    const kp::Chart& chart = dashed.chart;
    const int row = chart.leftAxis().calcPosValue(2.0);
    const int from = chart.bottomAxis().calcPosValue(0);
    const int to = chart.bottomAxis().calcPosValue(100);
    ASSERT_GT(to - from, 200);

    const Runs solidRuns = runsAlong(solidImage, row, from + 1, to - 1);
    EXPECT_EQ(solidRuns.lit, to - from - 1) << "a solid line covers its row";

    const Runs dashes = runsAlong(dashedImage, row, from + 1, to - 1);
    EXPECT_GT(dashes.darkRuns.size(), std::size_t(20)) << "gaps between dashes all along the line";
    EXPECT_GT(dashes.lit, (to - from) / 2) << "more dash than gap";
    for (const int gap : dashes.darkRuns)
        EXPECT_LE(gap, 4) << "a gap is a dash's space, not a hole in the line";
    for (const int dash : dashes.litRuns)
        EXPECT_LE(dash, 6);
    // Nothing of the line's colour off its row.
    int offRow = 0;
    const QRect plot = chart.plotRect();
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
        for (int x = plot.left(); x <= plot.right(); ++x)
            offRow += y != row && pixelAt(dashedImage, x, y) == kLime;
    }
    EXPECT_EQ(offRow, 0);
}

TEST(DashedLine, BreaksAtMissingValuesAndRedrawsTheLayerWhenSet)
{
    std::vector<double> y(61, 3.0);
    for (int i = 25; i < 35; ++i)
        y[std::size_t(i)] = kNaN;
    kptest::OneLineChart c(y);
    c.chart.repaintNow();
    const int layers = c.chart.layerBuildCount();
    c.line->setPenStyle(Qt::DashLine);
    const QImage image = c.chart.renderImage(96);
    EXPECT_EQ(c.chart.layerBuildCount(), layers + 1) << "a pen style is part of the series' look";
    const int row = c.chart.leftAxis().calcPosValue(3.0);
    const kp::Axis& bottom = c.chart.bottomAxis();
    EXPECT_GT(runsAlong(image, row, bottom.calcPosValue(0), bottom.calcPosValue(24)).lit, 0);
    EXPECT_EQ(runsAlong(image, row, bottom.calcPosValue(24) + 1, bottom.calcPosValue(35) - 1).lit, 0)
        << "no dash across the gap";
    EXPECT_GT(runsAlong(image, row, bottom.calcPosValue(35), bottom.calcPosValue(60)).lit, 0);
}

// ---- the now line ----------------------------------------------------------------------------

TEST(NowLine, AThinLineAtItsXOnlyAndPartOfNoRange)
{
    kptest::SampleChart with;
    kptest::SampleChart without;
    with.chart.repaintNow();
    const int layers = with.chart.layerBuildCount();
    with.chart.setNowLine(150.0);
    const QImage a = with.chart.renderImage(96);
    const QImage b = without.chart.renderImage(96);
    EXPECT_EQ(with.chart.layerBuildCount(), layers) << "the cached layer stays";
    EXPECT_EQ(with.chart.bottomAxis().minimum(), without.chart.bottomAxis().minimum());
    EXPECT_EQ(with.chart.bottomAxis().maximum(), without.chart.bottomAxis().maximum());
    EXPECT_EQ(with.chart.leftAxis().minimum(), without.chart.leftAxis().minimum());
    EXPECT_EQ(with.chart.leftAxis().maximum(), without.chart.leftAxis().maximum());

    const QRect plot = with.chart.plotRect();
    const int column = with.chart.bottomAxis().calcPosValue(150.0);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (pixelAt(a, x, y) == pixelAt(b, x, y))
                continue;
            ++differing;
            EXPECT_EQ(x, column) << "at " << x << ", " << y;
            EXPECT_TRUE(plot.contains(x, y)) << "at " << x << ", " << y;
        }
    }
    EXPECT_GT(differing, plot.height() / 2);
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        EXPECT_EQ(pixelAt(a, column, y), kWhite) << "row " << y << ": over the curves of the layer";

    // Outside the range it draws nothing at all; gone, neither.
    for (const std::optional<double> x :
         {std::optional(1000.0), std::optional(-50.0), std::optional(kNaN), std::optional<double>()}) {
        with.chart.setNowLine(x);
        EXPECT_EQ(with.chart.renderImage(96), b);
    }
}

TEST(NowLine, UnderTheMarkersAndTheOverlayAndNeverHit)
{
    kptest::SampleChart s;
    s.chart.setNowLine(150.0);
    s.chart.setNowLineColor(clFuchsia);
    s.markers->setX(0, 150.0);
    s.markers->setY(0, -3.0);
    const int column = s.chart.bottomAxis().calcPosValue(150.0);
    const int overlayRow = s.chart.leftAxis().calcPosValue(-1.0);
    QObject::connect(&s.chart, &kp::Chart::afterDraw, [&](kp::Canvas& canvas) {
        canvas.setPenColor(clSilver);
        canvas.moveTo(column - 5, overlayRow);
        canvas.lineTo(column + 6, overlayRow);
    });
    const QImage image = s.chart.renderImage(96);
    const int markerRow = s.chart.leftAxis().calcPosValue(-3.0);
    EXPECT_EQ(pixelAt(image, column, markerRow), kYellow) << "the marker over the now line";
    EXPECT_EQ(pixelAt(image, column, overlayRow), kSilver) << "the overlay over the now line";
    EXPECT_EQ(pixelAt(image, column, markerRow - 20), 0xFF00FFu) << "the line in its own colour";

    // A press on the line where no series runs reports no series.
    s.chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.chart));
    QSignalSpy clicks(&s.chart, &kp::Chart::clickSeries);
    QTest::mouseClick(&s.chart, Qt::LeftButton, {}, QPoint(column, markerRow - 20));
    EXPECT_EQ(clicks.count(), 0);
    for (int i = 0; i < s.chart.seriesCount(); ++i)
        EXPECT_EQ(s.chart.hitTestAt(*s.chart.series(i), QPoint(column, markerRow - 20)), -1) << i;
}

} // namespace
