// The per-curve readout step on a small chart with the programs' look: a curve with a gap (a NaN
// point), a level line and two markers, the pointer placed by the system pointer as a mouse move
// places it.
#include "chart/lineseries.h"
#include "chart/pointseries.h"
#include "platform/failure.h"
#include "readout/readoutchart.h"
#include "readout/readoutstep.h"
#include "readout/readouttext.h"
#include "tests/common/testsupport.h"

#include <QCursor>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kWidth = 544;
constexpr int kHeight = 356;
constexpr double kAxisMax = 10;
// The curve: X 0 to 6, no value at X 3.
const double kCurveY[] = {1, 2, 3, kNaN, 5, 6, 7};
constexpr double kLevel = 0.5; // below the curve everywhere
// Where the markers start, so that a step that leaves them can be told from one that moves them.
constexpr double kMarkerStart = -7;

class ReadoutStep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        chart.resize(kWidth, kHeight);
        kp::applyReadoutChartLook(chart);
        chart.setFormatSettings(fs);
        curve = kp::addNamedSeries<kp::LineSeries>(chart, "Series1", clLime);
        level = kp::addNamedSeries<kp::LineSeries>(chart, "Series2", clYellow);
        markers = kp::addNamedSeries<kp::PointSeries>(chart, "Series3", clRed);
        for (const double y : kCurveY) {
            curve->addValue(y);
            level->addValue(kLevel);
        }
        for (int i = 0; i < 2; ++i)
            markers->addXY(kMarkerStart, kMarkerStart);
        chart.bottomAxis().setMinMax(0, kAxisMax);
        chart.leftAxis().setMinMax(0, kAxisMax);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        chart.repaintNow();
    }

    // Puts the system pointer over the pixel of a value pair; false where the platform cannot.
    bool pointAt(double x, double y)
    {
        const QPoint pixel(chart.bottomAxis().calcPosValue(x), chart.leftAxis().calcPosValue(y));
        QCursor::setPos(chart.mapToGlobal(pixel));
        return chart.mapFromGlobal(QCursor::pos()) == pixel;
    }

    // The value one pixel of the bottom axis spans.
    double pixelValue() const { return kAxisMax / chart.plotRect().width(); }

    kp::FormatSettings fs = kptest::englishFormat();
    kp::Chart chart;
    kp::LineSeries* curve = nullptr;
    kp::LineSeries* level = nullptr;
    kp::PointSeries* markers = nullptr;
    kp::ReadoutState state;
};

bool readsNan(const QString& text)
{
    return text.contains(QLatin1String("nan"), Qt::CaseInsensitive);
}

TEST_F(ReadoutStep, MarkerFollowsTheCurveAndHidesOverTheGap)
{
    struct Case
    {
        const char* name;
        double pointerX;
        double curveY; // the curve's value there, which the marker takes if it moves (NaN: hidden)
        bool moves;
    };
    const Case cases[] = {
        {"between points 1 and 2", 1.7, 3, true},
        {"just before the gap", 2.7, kNaN, true}, // the first point at or after is the gap
        {"just after the gap", 3.4, 5, true},
        {"past the curve's last point", 8, 0, true},
        {"slightly left of the axis minimum", -0.05, 1, true},
        {"further left of the minimum", -0.5, 1, false},
        {"right of the axis maximum", 10.5, 0, false},
    };
    for (const Case& c : cases) {
        markers->setX(0, kMarkerStart);
        markers->setY(0, kMarkerStart);
        if (!pointAt(c.pointerX, 9))
            GTEST_SKIP() << "this platform cannot place the pointer";
        const kp::ReadoutStep step = kp::readoutStep(chart, 0, *markers, state, fs);
        EXPECT_EQ(step.series, curve) << c.name;
        EXPECT_NEAR(step.x, c.pointerX, pixelValue()) << c.name;
        EXPECT_EQ(chart.bottomAxis().labelText(step.x), state.CursorXLabel) << c.name;
        EXPECT_FALSE(readsNan(state.CursorXLabel) || readsNan(state.CursorYLabel)) << c.name;
        EXPECT_EQ(step.markerMoved, c.moves) << c.name;
        if (std::isnan(c.curveY))
            EXPECT_TRUE(std::isnan(step.y)) << c.name << ": " << step.y;
        else
            EXPECT_EQ(step.y, c.curveY) << c.name;
        if (c.moves) {
            EXPECT_EQ(markers->x(0), step.x) << c.name;
            if (std::isnan(c.curveY))
                EXPECT_TRUE(std::isnan(markers->y(0))) << c.name;
            else
                EXPECT_EQ(markers->y(0), c.curveY) << c.name;
        } else {
            EXPECT_EQ(markers->x(0), kMarkerStart) << c.name;
            EXPECT_EQ(markers->y(0), kMarkerStart) << c.name;
        }
        // The other curve's marker is not this step's.
        EXPECT_EQ(markers->x(1), kMarkerStart) << c.name;
        EXPECT_EQ(markers->y(1), kMarkerStart) << c.name;
        EXPECT_EQ(kp::readoutValueText(step.y, fs),
                  std::isnan(c.curveY) ? QStringLiteral("no data") : kp::readoutValueText(c.curveY, fs))
            << c.name;
    }
}

TEST_F(ReadoutStep, TheCurveUnderThePointerGivesItsColourWordUntilAnotherIsFound)
{
    if (!pointAt(1, kCurveY[1]))
        GTEST_SKIP() << "this platform cannot place the pointer";
    kp::ReadoutStep step = kp::readoutStep(chart, 0, *markers, state, fs);
    EXPECT_TRUE(step.onCurve);
    EXPECT_EQ(state.HitSeriesColor, QStringLiteral("Lime"));
    EXPECT_TRUE(state.HitSeriesTitle.isEmpty()); // the window's to choose

    step = kp::readoutStep(chart, 1, *markers, state, fs); // the level line is not under it
    EXPECT_FALSE(step.onCurve);
    EXPECT_EQ(state.HitSeriesColor, QStringLiteral("Lime"));
    EXPECT_EQ(step.series, level);
    EXPECT_EQ(step.y, kLevel);
    EXPECT_EQ(markers->y(1), kLevel);

    ASSERT_TRUE(pointAt(5.5, kLevel));
    step = kp::readoutStep(chart, 1, *markers, state, fs);
    EXPECT_TRUE(step.onCurve);
    EXPECT_EQ(state.HitSeriesColor, QStringLiteral("Yellow"));
}

// The hit alone, for a curve no marker follows: the colour word when the pointer is on it, and no
// label or marker touched either way.
TEST_F(ReadoutStep, HitAloneNamesTheCurveAndLeavesLabelsAndMarkers)
{
    state.CursorXLabel = QStringLiteral("x before");
    state.CursorYLabel = QStringLiteral("y before");
    state.HitSeriesColor = QStringLiteral("Red");
    const struct
    {
        const char* name;
        double x, y;
        bool hit;
        const char* colour; // the colour word after the step
    } cases[] = {
        {"off the curve", 5.5, 9, false, "Red"},
        {"on the curve", 1, kCurveY[1], true, "Lime"},
        {"over the gap", 3, 4, false, "Lime"},
    };
    for (const auto& c : cases) {
        if (!pointAt(c.x, c.y))
            GTEST_SKIP() << "this platform cannot place the pointer";
        EXPECT_EQ(kp::readoutHit(chart, 0, state), c.hit) << c.name;
        EXPECT_EQ(state.HitSeriesColor, QLatin1String(c.colour)) << c.name;
        EXPECT_EQ(state.CursorXLabel, QStringLiteral("x before")) << c.name;
        EXPECT_EQ(state.CursorYLabel, QStringLiteral("y before")) << c.name;
        for (int i = 0; i < markers->count(); ++i) {
            EXPECT_EQ(markers->x(i), kMarkerStart) << c.name;
            EXPECT_EQ(markers->y(i), kMarkerStart) << c.name;
        }
    }
    EXPECT_THROW(kp::readoutHit(chart, 3, state), kp::ListIndexError);
}

TEST_F(ReadoutStep, ALabelThatDoesNotReadBackFailsAndLeavesTheMarker)
{
    // Group and decimal separator alike: "1.234.5" is no number.
    kp::FormatSettings odd = fs;
    odd.decimalSeparator = QLatin1Char('.');
    odd.thousandSeparator = QLatin1Char('.');
    chart.setFormatSettings(odd);
    chart.bottomAxis().setMinMax(1000, 2000);
    chart.repaintNow();
    if (!pointAt(1234.5, 9))
        GTEST_SKIP() << "this platform cannot place the pointer";
    EXPECT_THROW(kp::readoutStep(chart, 0, *markers, state, odd), kp::ConvertError);
    EXPECT_TRUE(state.CursorXLabel.startsWith(QStringLiteral("1.23"))) << state.CursorXLabel.toStdString();
    EXPECT_EQ(markers->x(0), kMarkerStart);
    EXPECT_EQ(markers->y(0), kMarkerStart);
}

} // namespace
