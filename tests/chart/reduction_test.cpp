// The reduced drawing of a line series against drawing every point: with a one-pixel line, each
// pixel column's topmost and bottommost drawn pixel lies within one pixel of the full drawing's,
// on a noisy random walk, on sines dense and sparse, and zoomed in; columns with few points get
// every point. Also the bottom axis' point labels, sparse (as when every point is looked at) and
// dense.
#include "chart/chartpainter.h"
#include "chart/seriespainter.h"
#include "chart/seriessearch.h"
#include "tests/chart/chartfixture.h"
#include "tests/chart/seriesmaker.h"

#include <QPainter>
#include <cmath>
#include <functional>
#include <limits>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <random>

namespace {

constexpr QRgb kLine = 0x00FF00; // clLime

struct CurveCase
{
    const char* what;
    int count;
    std::function<std::vector<double>(int)> values;
    std::optional<std::pair<double, double>> zoom; // a fixed bottom range
    bool gaps = false;                             // the values hold NaN
    friend void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.what; }
};

std::vector<double> randomWalk(int count)
{
    std::mt19937 random(99);
    std::normal_distribution<double> step(0.0, 1.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> y;
    double v = 0;
    for (int i = 0; i < count; ++i) {
        v += step(random);
        // Noise on top of the walk, with the odd spike.
        y.push_back(v + 3 * step(random) + (unit(random) < 0.001 ? 60 * step(random) : 0));
    }
    return y;
}

// The random walk with missing values: short runs of NaN inside pixel columns, single NaNs, and a
// run over several columns.
std::vector<double> walkWithGaps(int count)
{
    std::vector<double> y = randomWalk(count);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < count; ++i) {
        if (i % 5000 < 40 || i % 7919 == 0 || (i >= count / 2 && i < count / 2 + count / 40))
            y[std::size_t(i)] = nan;
    }
    return y;
}

std::vector<double> sine(int count, double periods)
{
    std::vector<double> y;
    for (int i = 0; i < count; ++i)
        y.push_back(std::sin(2 * std::numbers::pi * periods * i / count));
    return y;
}

std::vector<CurveCase> curveCases()
{
    return {
        {"noisy random walk, 200,000 points", 200000, randomWalk, {}},
        {"dense sine, 100,000 points, 37 periods", 100000, [](int n) { return sine(n, 37); }, {}},
        {"sparse sine, 300 points", 300, [](int n) { return sine(n, 2); }, {}},
        {"random walk, 2,000 points (a few per column)", 2000, randomWalk, {}},
        {"random walk zoomed into the middle", 200000, randomWalk, std::make_pair(80000.5, 91234.25)},
        {"random walk with gaps, 200,000 points", 200000, walkWithGaps, {}, true},
        {"random walk with gaps, 2,000 points", 2000, walkWithGaps, {}, true},
    };
}

// Every visible point drawn, as the drawing was before any reduction, broken at NaN points.
QImage fullDrawing(const kp::Series& s, const kp::AxisMapper& h, const kp::AxisMapper& v, const QRect& plot,
                   QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    const kp::VisibleRun run = kp::visibleRunScan(s.xValues(), h.minimum, h.maximum);
    QPainter painter(&image);
    painter.setClipRect(plot);
    painter.setPen(QPen(QColor(0, 255, 0), 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    QPolygon line;
    for (int i = run.first; i <= run.last + 1; ++i) {
        if (i > run.last || std::isnan(s.y(i))) {
            if (line.size() >= 2)
                painter.drawPolyline(line);
            line.clear();
            continue;
        }
        line.append(QPoint(h.toPixel(s.x(i)), v.toPixel(s.y(i))));
    }
    return image;
}

struct ColumnExtent
{
    int top = -1;
    int bottom = -1;
};

ColumnExtent lineInColumn(const QImage& image, int x, const QRect& rows)
{
    ColumnExtent e;
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        if ((image.pixel(x, y) & 0xFFFFFF) == kLine) {
            if (e.top < 0)
                e.top = y;
            e.bottom = y;
        }
    }
    return e;
}

class ReducedDrawing : public ::testing::TestWithParam<CurveCase>
{
};

TEST_P(ReducedDrawing, EachColumnSpansTheRowsOfTheFullDrawingWithinOnePixel)
{
    const CurveCase& c = GetParam();
    kptest::OneLineChart chart(c.values(c.count));
    if (c.zoom)
        chart.chart.bottomAxis().setMinMax(c.zoom->first, c.zoom->second);
    const QImage drawn = chart.chart.renderImage(96);
    const QRect plot = chart.chart.plotRect();
    const kp::AxisMapper& h = chart.chart.bottomAxis().mapper();
    const kp::AxisMapper& v = chart.chart.leftAxis().mapper();
    const QImage full = fullDrawing(*chart.line, h, v, plot, drawn.size());

    // Inside the axis lines, which the series may cover.
    const QRect inner = plot.adjusted(1, 0, 0, -1);
    int columnsWithLine = 0;
    for (int x = inner.left(); x <= inner.right(); ++x) {
        const ColumnExtent want = lineInColumn(full, x, inner);
        const ColumnExtent got = lineInColumn(drawn, x, inner);
        ASSERT_EQ(got.top < 0, want.top < 0) << c.what << ", column " << x;
        if (want.top < 0)
            continue;
        ++columnsWithLine;
        EXPECT_LE(std::abs(got.top - want.top), 1) << c.what << ", column " << x;
        EXPECT_LE(std::abs(got.bottom - want.bottom), 1) << c.what << ", column " << x;
    }
    EXPECT_GT(columnsWithLine, inner.width() * (c.gaps ? 8 : 9) / 10) << c.what;

    const kp::SeriesPolyline reduced = kp::lineSeriesPolyline(*chart.line, h, v);
    EXPECT_EQ(reduced.pieceCount() > 1, c.gaps) << c.what << ": broken only at gaps";
    // A column with gaps may add a stroke of two points between them.
    EXPECT_LE(reduced.points.size(), (plot.width() + 4) * (c.gaps ? 6 : 4)) << c.what << ": the width, not the point count";
}

INSTANTIATE_TEST_SUITE_P(Curves, ReducedDrawing, ::testing::ValuesIn(curveCases()));

TEST(ReducedDrawing, ColumnsWithFewPointsDrawEveryPoint)
{
    // 900 points over about 440 columns: two or three per column.
    kptest::OneLineChart chart(randomWalk(900));
    chart.chart.renderImage(96);
    const kp::AxisMapper& h = chart.chart.bottomAxis().mapper();
    const kp::AxisMapper& v = chart.chart.leftAxis().mapper();
    const kp::SeriesPolyline reduced = kp::lineSeriesPolyline(*chart.line, h, v);
    ASSERT_EQ(reduced.pieceCount(), 1);
    ASSERT_EQ(reduced.points.size(), chart.line->count());
    for (int i = 0; i < chart.line->count(); ++i)
        ASSERT_EQ(reduced.points[i], QPoint(h.toPixel(chart.line->x(i)), v.toPixel(chart.line->y(i)))) << i;
}

std::vector<double> indexX(int count)
{
    std::vector<double> x;
    for (int i = 0; i < count; ++i)
        x.push_back(i);
    return x;
}

// Point i's label: "p" and its number, or one of a long and three short ones.
QString numbered(int i)
{
    return QStringLiteral("p") + QString::number(i);
}

QString longAndShort(int i)
{
    return i % 4 == 0 ? QStringLiteral("a long label %1").arg(i) : QString::number(i % 10);
}

void label(kp::Series& s, QString (*text)(int) = numbered)
{
    // Labels go with add-value; rebuild the series with them.
    const std::vector<double> x = s.xValues();
    const std::vector<double> y = s.yValues();
    s.clear();
    for (std::size_t i = 0; i < x.size(); ++i) {
        s.addValue(y[i], text(int(i)));
        s.setX(int(i), x[i]);
    }
}

kp::ChartLayout layoutOf(const kp::Chart& chart)
{
    kp::ChartLayout layout;
    layout.size = chart.size();
    layout.plot = chart.plotRect();
    return layout;
}

TEST(PointLabels, SparseLabelsAreThoseOfLookingAtEveryPoint)
{
    using Text = QString (*)(int);
    for (const auto& [angle, text] : {std::pair<int, Text>{0, numbered}, std::pair<int, Text>{90, numbered},
                                      std::pair<int, Text>{0, longAndShort}}) {
        // Twins: the same 240 labelled points and two more right of the range, in order in one,
        // out of order (so looked at one by one) in the other.
        std::vector<double> x = indexX(240);
        x.push_back(1000);
        x.push_back(1001);
        const std::vector<double> y(x.size(), 1.0);
        std::vector<double> broken = x;
        broken.back() = 999;
        kp::Chart chart;
        chart.resize(kptest::kChartWidth, kptest::kChartHeight);
        chart.bottomAxis().setLabelsAngle(angle);
        auto* ordered = chart.addSeries(kptest::makeSeries<kp::LineSeries>(x, y));
        auto* scanned = chart.addSeries(kptest::makeSeries<kp::LineSeries>(broken, y));
        label(*ordered, text);
        label(*scanned, text);
        ASSERT_TRUE(ordered->isXOrdered());
        ASSERT_FALSE(scanned->isXOrdered());
        chart.bottomAxis().setMinMax(-3.5, 243);
        const QImage device = chart.renderImage(96);

        const auto a = kp::bottomAxisLabels(chart.bottomAxis(), {ordered}, layoutOf(chart), device);
        const auto b = kp::bottomAxisLabels(chart.bottomAxis(), {scanned}, layoutOf(chart), device);
        ASSERT_EQ(a.size(), b.size()) << "angle " << angle;
        EXPECT_GT(a.size(), std::size_t(3)) << "angle " << angle;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].pixel, b[i].pixel) << "angle " << angle << ", label " << i;
            EXPECT_EQ(a[i].text, b[i].text) << "angle " << angle << ", label " << i;
        }
    }
}

TEST(PointLabels, DenseLabelsAreSpacedAndSitAtTheirPoints)
{
    kp::Chart chart;
    chart.resize(kptest::kChartWidth, kptest::kChartHeight);
    auto* s = chart.addSeries(std::make_unique<kp::LineSeries>());
    for (int i = 0; i < 300000; ++i)
        s->addValue(i % 7, QStringLiteral("p%1").arg(i));
    const QImage device = chart.renderImage(96);
    const kp::AxisMapper& h = chart.bottomAxis().mapper();
    const auto labels = kp::bottomAxisLabels(chart.bottomAxis(), {s}, layoutOf(chart), device);
    ASSERT_GE(labels.size(), std::size_t(3));
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int index = labels[i].text.mid(1).toInt();
        EXPECT_EQ(h.toPixel(s->x(index)), labels[i].pixel) << labels[i].text.toStdString();
        if (i > 0) {
            // Each label reaches at most half its width left of its pixel; the widest here is
            // under 60 pixels, so neighbours stand at least half of two label widths apart.
            EXPECT_GT(labels[i].pixel, labels[i - 1].pixel + 20) << i;
        }
    }
}

// Labels of one width on a run of 50 points a column stand where they stand on a run of one point
// a column, where every point is looked at: the dense run looks for the next label from where
// one as wide fits, and that is no later than looking at every column finds it.
TEST(PointLabels, DenseLabelsOfOneWidthStandWhereEveryColumnIsLookedAt)
{
    for (const int angle : {0, 90}) {
        kp::Chart chart;
        chart.resize(kptest::kChartWidth, kptest::kChartHeight);
        chart.bottomAxis().setLabelsAngle(angle);
        auto* dense = chart.addSeries(std::make_unique<kp::LineSeries>());
        auto* sparse = chart.addSeries(std::make_unique<kp::LineSeries>());
        const int columns = chart.plotRect().width();
        // X in pixels from the plot's first column: one point a column, or 50.
        for (int k = 0; k < columns; ++k)
            sparse->addXY(k, 1.0, QStringLiteral("12:00"));
        for (int k = 0; k < 50 * columns; ++k)
            dense->addXY(k / 50.0, 1.0, QStringLiteral("12:00"));
        chart.bottomAxis().setMinMax(0, columns - 1);
        const QImage device = chart.renderImage(96);
        ASSERT_EQ(chart.bottomAxis().mapper().toPixel(1.0), chart.plotRect().left() + 1);

        const auto a = kp::bottomAxisLabels(chart.bottomAxis(), {dense}, layoutOf(chart), device);
        const auto b = kp::bottomAxisLabels(chart.bottomAxis(), {sparse}, layoutOf(chart), device);
        ASSERT_GT(b.size(), std::size_t(3)) << "angle " << angle;
        ASSERT_EQ(a.size(), b.size()) << "angle " << angle;
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(a[i].pixel, b[i].pixel) << "angle " << angle << ", label " << i;
    }
}

} // namespace
