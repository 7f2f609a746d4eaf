// The cached layer: drawn again when points, a setting or a range change, left as it is when a
// marker moves inside the ranges; and after every step the composed drawing is the one a chart
// that never cached anything draws for the same state, for a dense curve (whose reduced columns
// are kept between drawings) too.
#include "tests/chart/chartfixture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

using kptest::SampleChart;

struct LayerStep
{
    const char* what;
    std::function<void(SampleChart&)> change;
    bool layerDrawn;
};

std::vector<LayerStep> layerSteps()
{
    return {
        {"nothing changed", [](SampleChart&) {}, false},
        {"markers moved inside the ranges",
         [](SampleChart& s) {
             for (int i = 0; i < 3; ++i) {
                 s.markers->setX(i, 100 + i);
                 s.markers->setY(i, 1.5);
             }
         },
         false},
        {"a marker moved again, still inside", [](SampleChart& s) { s.markers->setX(1, 250); }, false},
        {"a point of a curve set by set-Y", [](SampleChart& s) { s.curve->setY(10, 2); }, true},
        {"a point added to a line", [](SampleChart& s) { s.normal->addXY(150.5, 3.5); }, true},
        {"the background colour", [](SampleChart& s) { s.chart.setBackgroundColor(clNavy); }, true},
        {"the pen width of a line", [](SampleChart& s) { s.normal->setPenWidth(2); }, true},
        {"the marker series' title (legend)",
         [](SampleChart& s) { s.markers->setTitle(QStringLiteral("M")); }, true},
        {"a zoomed bottom range", [](SampleChart& s) { s.chart.bottomAxis().setMinMax(50, 200); }, true},
        {"a marker moved inside the zoomed range", [](SampleChart& s) { s.markers->setX(0, 60); }, false},
        {"a marker moved out of the zoomed range", [](SampleChart& s) { s.markers->setX(0, 500); }, false},
        {"back to automatic ranges", [](SampleChart& s) { s.chart.undoZoom(); }, true},
        {"a marker moved past the automatic range", [](SampleChart& s) { s.markers->setX(2, 700); }, true},
        {"a marker's Y moved inside the widened range", [](SampleChart& s) { s.markers->setY(2, -1); },
         false},
        {"a curve cleared", [](SampleChart& s) { s.curve->clear(); }, true},
    };
}

TEST(ChartLayer, DrawnAgainOnlyWhenPointsSettingsOrRangesChange)
{
    const std::vector<LayerStep> steps = layerSteps();
    SampleChart s;
    s.chart.repaintNow();
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const LayerStep& step = steps[k];
        const int before = s.chart.layerBuildCount();
        int redraws = 0;
        const auto counter =
            QObject::connect(&s.chart, &kp::Chart::afterDraw, [&](kp::Canvas&) { ++redraws; });
        step.change(s);
        s.chart.repaintNow();
        QObject::disconnect(counter);
        EXPECT_EQ(s.chart.layerBuildCount() - before, step.layerDrawn ? 1 : 0) << step.what;
        EXPECT_EQ(redraws, 1) << step.what << ": every complete redraw raises afterDraw";

        // A chart that reaches the same state afresh draws its layer once, from scratch.
        SampleChart fresh;
        for (std::size_t j = 0; j <= k; ++j)
            steps[j].change(fresh);
        fresh.chart.repaintNow();
        ASSERT_EQ(fresh.chart.layerBuildCount(), 1);
        EXPECT_EQ(s.chart.keptImage(), fresh.chart.keptImage()) << step.what;
    }
}

TEST(ChartLayer, AResizeOrAnotherResolutionDrawsItAgain)
{
    SampleChart s;
    s.chart.repaintNow();
    int before = s.chart.layerBuildCount();
    s.chart.resize(kptest::kChartWidth + 20, kptest::kChartHeight);
    s.chart.repaintNow();
    EXPECT_EQ(s.chart.layerBuildCount(), before + 1);
    EXPECT_EQ(s.chart.keptImage().width(), kptest::kChartWidth + 20);

    before = s.chart.layerBuildCount();
    const QImage at120 = s.chart.renderImage(120);
    EXPECT_EQ(s.chart.layerBuildCount(), before + 1);
    EXPECT_EQ(at120.dotsPerMeterY(), qRound(120 / 0.0254));
    s.chart.renderImage(120);
    EXPECT_EQ(s.chart.layerBuildCount(), before + 1) << "the same resolution again: kept";
}

// One dense curve: 200,000 points of a noisy walk with a few missing values.
std::vector<double> denseValues()
{
    std::mt19937 random(11);
    std::normal_distribution<double> step(0.0, 1.0);
    std::vector<double> values;
    double v = 0;
    for (int i = 0; i < 200000; ++i) {
        v += step(random);
        values.push_back(i % 4999 == 0 ? std::numeric_limits<double>::quiet_NaN() : v + 3 * step(random));
    }
    return values;
}

struct WriteStep
{
    const char* what;
    std::vector<std::pair<int, double>> writes; // set-Y of these points
};

std::vector<WriteStep> writeSteps()
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::pair<int, double>> oneColumn;
    for (int i = 0; i < 40; ++i)
        oneColumn.emplace_back(120000 + i, i % 2 ? nan : 50.0 - i);
    std::vector<std::pair<int, double>> spread;
    for (int i = 0; i < 100; ++i)
        spread.emplace_back(1999 * i + 7, i % 7 ? -20.0 + i : nan);
    return {
        {"one value inside the range", {{1234, 10}}},
        {"a value far past the top: the range grows", {{50000, 5000}}},
        {"that value back: the range shrinks again", {{50000, 0}}},
        {"a value goes missing, a missing one comes back", {{777, nan}, {4999 * 7, 15}}},
        {"forty writes within one column, every other one missing", oneColumn},
        {"a hundred writes across the curve", spread},
    };
}

TEST(ChartLayer, ADenseCurveAfterSetYDrawsAsAFreshChart)
{
    std::vector<double> values = denseValues();
    kptest::OneLineChart kept(values);
    kept.chart.repaintNow();
    for (const WriteStep& step : writeSteps()) {
        for (const auto& [i, y] : step.writes) {
            kept.line->setY(i, y);
            values[std::size_t(i)] = y;
        }
        kept.chart.repaintNow();
        kptest::OneLineChart fresh(values);
        fresh.chart.repaintNow();
        ASSERT_EQ(kept.chart.keptImage(), fresh.chart.keptImage()) << step.what;
    }
}

// The plain image of an export: the chart without the point series (the markers) and without the
// after-paint overlay, the rest as the complete redraw has it. Marker 0 (yellow) stands on the
// plot away from every line, and the overlay paints a fuchsia block; neither colour is anywhere
// in the plain image, both are in the complete redraw.
TEST(ChartLayer, PlainImageLeavesOutTheMarkersAndTheOverlay)
{
    SampleChart s;
    s.markers->setX(0, 150);
    s.markers->setY(0, -3);
    const QRect block(60, 60, 30, 20);
    QObject::connect(&s.chart, &kp::Chart::afterDraw, [&](kp::Canvas& canvas) {
        canvas.setPenColor(clFuchsia);
        for (int y = block.top(); y <= block.bottom(); ++y) {
            canvas.moveTo(block.left(), y);
            canvas.lineTo(block.right() + 1, y); // its end pixel is not drawn
        }
    });
    const QImage full = s.chart.renderImage();
    const int layers = s.chart.layerBuildCount();
    const QImage plain = s.chart.renderPlainImage();
    EXPECT_EQ(s.chart.layerBuildCount(), layers) << "the plain image takes the cached layer";
    ASSERT_EQ(plain.size(), full.size());

    const QPoint marker(s.chart.bottomAxis().calcPosValue(150), s.chart.leftAxis().calcPosValue(-3));
    const auto count = [](const QImage& image, QRect area, QRgb colour) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                n += kptest::pixelAt(image, x, y) == colour ? 1 : 0;
        }
        return n;
    };
    const QRect aroundMarker(marker - QPoint(6, 6), QSize(13, 13));
    EXPECT_GT(count(full, aroundMarker, 0xFFFF00), 20) << "the marker is drawn on the screen";
    EXPECT_EQ(count(plain, aroundMarker, 0xFFFF00), 0);
    EXPECT_EQ(count(full, block, 0xFF00FF), block.width() * block.height());
    EXPECT_EQ(count(plain, plain.rect(), 0xFF00FF), 0) << "no overlay pixel";

    // Away from the markers (two still at the origin) and the block, the two images are the same.
    const QPoint origin(s.chart.bottomAxis().calcPosValue(0), s.chart.leftAxis().calcPosValue(0));
    const QRect atOrigin(origin - QPoint(6, 6), QSize(13, 13));
    int differing = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QPoint p(x, y);
            if (!aroundMarker.contains(p) && !block.contains(p) && !atOrigin.contains(p))
                differing += kptest::pixelAt(plain, x, y) != kptest::pixelAt(full, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
