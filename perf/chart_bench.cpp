// The chart's cost per mouse move and per complete redraw as the curves grow from 301 to
// 10,000,000 points, with Qt Charts drawing the same data beside it. A 544 x 356 chart with the
// programs' look, three line series of seeded synthetic data and a point series of three markers.
//   full: a point of a curve changes, then a complete redraw (the cached layer drawn again);
//   move: what one mouse move costs the chart: the pointer-value operation, the hit test and the
//         first-point-at-x lookup on each curve, three marker moves, and two complete redraws;
//   peer: a point changes in a QChart of three QLineSeries holding the same data, then the chart
//         is rendered into a 544 x 356 image (up to 1,000,000 points);
//   full_gaps, move_gaps: full and move on the largest curves with 1% of their values missing
//         (NaN), scattered at random;
//   scrolled: the bottom range moves by one point, then a complete redraw: nothing drawn before
//         can be kept, and each curve's pixel columns are searched and reduced again (width times
//         log n); given for comparison, with no goal of its own.
// After Google Benchmark's table it prints one ratio of medians a line, last (benchmarkmain.h).
#include "chart/chart.h"
#include "chart/lineseries.h"
#include "chart/pointseries.h"
#include "chart/seriessearch.h"
#include "perf/benchmarkmain.h"
#include "readout/readoutchart.h"

#include <QChart>
#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>

namespace {

constexpr int kWidth = 544;
constexpr int kHeight = 356;
constexpr int kCurves = 3;
constexpr std::int64_t kSizes[] = {301, 100'000, 1'000'000, 10'000'000};
constexpr std::int64_t kPeerLargest = 1'000'000;
constexpr int kRepetitions = 5;
constexpr double kMinSeconds = 0.2;
constexpr double kPeerMinSeconds = 0.5;
constexpr unsigned kSeed = 20240607;
constexpr double kGapShare = 0.01; // the share of missing values in the gaps cases
const char* const kSizeNames[] = {"301", "100K", "1M", "10M"};

// The synthetic curves: a noisy random walk, a noisy sine, and noise about a level.
double curveValue(int curve, std::int64_t i, std::int64_t n, std::mt19937_64& random, double& walk)
{
    std::normal_distribution<double> noise(0.0, 1.0);
    switch (curve) {
    case 0:
        walk += noise(random);
        return walk + 0.5 * noise(random);
    case 1:
        return 40 * std::sin(2 * std::numbers::pi * 25.0 * double(i) / double(n)) + 3 * noise(random);
    default:
        return 20 + 4 * noise(random);
    }
}

void applyProgramLook(kp::Chart& chart)
{
    kp::applyReadoutChartLook(chart);
    chart.setTitle({QStringLiteral("Chart benchmark"), QStringLiteral("Three curves")});
}

struct ChartFixture
{
    std::int64_t points;
    bool gaps;
    kp::Chart chart;
    kp::LineSeries* curves[kCurves] = {};
    kp::PointSeries* markers = nullptr;
    std::vector<QPoint> sweep; // pointer positions over the curves' X range
    std::size_t next = 0;

    ChartFixture(std::int64_t n, bool withGaps) : points(n), gaps(withGaps)
    {
        chart.resize(kWidth, kHeight);
        applyProgramLook(chart);
        const TColor colors[kCurves] = {clLime, clYellow, clRed};
        std::mt19937_64 random(kSeed);
        std::bernoulli_distribution missing(kGapShare);
        for (int c = 0; c < kCurves; ++c) {
            curves[c] = chart.addSeries(std::make_unique<kp::LineSeries>());
            curves[c]->setSeriesColor(colors[c]);
            curves[c]->setTitle(QStringLiteral("Curve %1").arg(c + 1));
            double walk = 0;
            for (std::int64_t i = 0; i < n; ++i) {
                const double y = curveValue(c, i, n, random, walk);
                curves[c]->addValue(gaps && missing(random) ? std::nan("") : y);
            }
        }
        curves[2]->setPenWidth(3);
        markers = chart.addSeries(std::make_unique<kp::PointSeries>());
        markers->setTitle(QStringLiteral("Metka"));
        for (const TColor color : {clYellow, clBlue, clRed})
            markers->addXY(0, curves[0]->y(0), {}, color);
        chart.repaintNow();

        // Columns whose X lies within the curves (so the markers never widen the automatic
        // range), rows spread over the plot.
        const kp::AxisMapper& h = chart.bottomAxis().mapper();
        const QRect plot = chart.plotRect();
        const int from = h.toPixel(0) + 1;
        const int to = h.toPixel(double(n - 1)) - 1;
        for (int k = 0, x = from; x <= to; ++k, ++x)
            sweep.push_back(QPoint(x, plot.top() + (k * 37) % plot.height()));
    }

    QPoint nextPointer() { return sweep[next++ % sweep.size()]; }
};

// Built once per size (and with or without gaps) on first use; released before the application
// object goes.
std::map<std::pair<std::int64_t, bool>, std::unique_ptr<ChartFixture>> chartFixtures;

ChartFixture& chartFixture(std::int64_t n, bool gaps = false)
{
    auto& f = chartFixtures[{n, gaps}];
    if (!f)
        f = std::make_unique<ChartFixture>(n, gaps);
    return *f;
}

void full(benchmark::State& state, bool gaps)
{
    ChartFixture& f = chartFixture(state.range(0), gaps);
    kp::LineSeries& curve = *f.curves[0];
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<std::int64_t> index(0, f.points - 1);
    const int before = f.chart.layerBuildCount();
    for (auto _ : state) {
        const int i = int(index(random));
        curve.setY(i, curve.y(i) + 0.25); // a point changed: the layer is drawn again
        f.chart.repaintNow();
    }
    const int built = f.chart.layerBuildCount() - before;
    if (built != int(state.iterations()))
        state.SkipWithError("the layer was not drawn again on every redraw");
    state.counters["points"] = double(f.points);
}

void move(benchmark::State& state, bool gaps)
{
    ChartFixture& f = chartFixture(state.range(0), gaps);
    f.chart.repaintNow();
    const int before = f.chart.layerBuildCount();
    double sink = 0;
    for (auto _ : state) {
        QCursor::setPos(f.chart.mapToGlobal(f.nextPointer()));
        QCoreApplication::processEvents(); // the platform's own move event (to no window)
        f.chart.repaintNow();
        for (int c = 0; c < kCurves; ++c) {
            const kp::LineSeries& curve = *f.curves[c];
            const QPointF values = f.chart.cursorValues(curve);
            const int hit = f.chart.hitTest(curve);
            const int at = kp::firstAtOrAfter(curve, values.x());
            const double y = at < 0 ? 0.0 : curve.y(at);
            f.markers->setX(c, values.x());
            f.markers->setY(c, y);
            sink += hit + values.y();
        }
        f.chart.repaintNow(); // the redraw the markers' move asks for
    }
    benchmark::DoNotOptimize(sink);
    if (f.chart.layerBuildCount() != before)
        state.SkipWithError("a mouse move drew the layer again");
    state.counters["points"] = double(f.points);
}

void scrolled(benchmark::State& state)
{
    ChartFixture& f = chartFixture(state.range(0));
    const double last = double(f.points - 1);
    int k = 0;
    for (auto _ : state) {
        const double shift = double(++k % 2);
        f.chart.bottomAxis().setMinMax(shift, last + shift);
        f.chart.repaintNow();
    }
    f.chart.undoZoom();
    f.chart.repaintNow();
    state.counters["points"] = double(f.points);
}

struct PeerFixture
{
    QGraphicsScene scene;
    QChart* chart = new QChart; // owned by the scene
    QLineSeries* curves[kCurves] = {};
    QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
    std::int64_t points;

    explicit PeerFixture(const ChartFixture& data) : points(data.points)
    {
        chart->setTitle(QStringLiteral("Chart benchmark"));
        for (int c = 0; c < kCurves; ++c) {
            const kp::LineSeries& source = *data.curves[c];
            QList<QPointF> list;
            list.reserve(source.count());
            for (int i = 0; i < source.count(); ++i)
                list.append(QPointF(source.x(i), source.y(i)));
            curves[c] = new QLineSeries;
            curves[c]->replace(list);
            curves[c]->setName(QStringLiteral("Curve %1").arg(c + 1));
            chart->addSeries(curves[c]);
        }
        chart->createDefaultAxes();
        scene.addItem(chart);
        chart->setGeometry(0, 0, kWidth, kHeight);
        QCoreApplication::processEvents();
    }

    void render()
    {
        QCoreApplication::processEvents();
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, kWidth, kHeight), QRectF(0, 0, kWidth, kHeight));
    }
};

std::map<std::int64_t, std::unique_ptr<PeerFixture>> peerFixtures;

void peer(benchmark::State& state)
{
    auto& f = peerFixtures[state.range(0)];
    if (!f)
        f = std::make_unique<PeerFixture>(chartFixture(state.range(0)));
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<std::int64_t> index(0, f->points - 1);
    for (auto _ : state) {
        const int i = int(index(random));
        const QPointF p = f->curves[0]->at(i);
        f->curves[0]->replace(i, QPointF(p.x(), p.y() + 0.25));
        f->render();
    }
    state.counters["points"] = double(f->points);
}

std::string sizeName(std::int64_t n)
{
    for (std::size_t k = 0; k < std::size(kSizes); ++k) {
        if (kSizes[k] == n)
            return kSizeNames[k];
    }
    return std::to_string(n);
}

std::vector<kpperf::RatioLine> ratioLines()
{
    std::vector<kpperf::RatioLine> lines;
    const auto name = [](const char* what, std::int64_t n) {
        return std::string(what) + "/" + std::to_string(n);
    };
    const auto label = [](const char* a, std::int64_t na, const char* b, std::int64_t nb) {
        return std::string(a) + "_" + sizeName(na) + "/" + b + "_" + sizeName(nb);
    };
    const std::int64_t smallest = kSizes[0];
    for (std::size_t k = 1; k < std::size(kSizes); ++k)
        lines.push_back(
            {label("move", kSizes[k], "move", smallest), name("move", kSizes[k]), name("move", smallest)});
    for (std::size_t k = 1; k < std::size(kSizes); ++k) {
        const std::int64_t base = kSizes[k] > kPeerLargest ? kPeerLargest : smallest;
        lines.push_back(
            {label("full", kSizes[k], "full", base), name("full", kSizes[k]), name("full", base)});
    }
    const std::int64_t largest = kSizes[std::size(kSizes) - 1];
    lines.push_back({label("full", largest, "full", smallest), name("full", largest), name("full", smallest)});
    lines.push_back({label("full_gaps", largest, "full", smallest), name("full_gaps", largest),
                     name("full", smallest)});
    lines.push_back({label("move_gaps", largest, "move", smallest), name("move_gaps", largest),
                     name("move", smallest)});
    lines.push_back({label("scrolled", largest, "scrolled", smallest), name("scrolled", largest),
                     name("scrolled", smallest)});
    for (const std::int64_t n : kSizes) {
        if (n <= kPeerLargest)
            lines.push_back({label("peer", n, "full", n), name("peer", n), name("full", n)});
    }
    return lines;
}

void registerBenchmarks()
{
    auto* fullBench = benchmark::RegisterBenchmark("full", full, false);
    auto* moveBench = benchmark::RegisterBenchmark("move", move, false);
    auto* fullGapsBench = benchmark::RegisterBenchmark("full_gaps", full, true);
    auto* moveGapsBench = benchmark::RegisterBenchmark("move_gaps", move, true);
    auto* peerBench = benchmark::RegisterBenchmark("peer", peer);
    auto* scrolledBench = benchmark::RegisterBenchmark("scrolled", scrolled);
    for (const std::int64_t n : kSizes) {
        fullBench->Arg(n);
        moveBench->Arg(n);
        if (n <= kPeerLargest)
            peerBench->Arg(n);
    }
    scrolledBench->Arg(kSizes[0])->Arg(kSizes[std::size(kSizes) - 1]);
    fullGapsBench->Arg(kSizes[std::size(kSizes) - 1]);
    moveGapsBench->Arg(kSizes[std::size(kSizes) - 1]);
    for (auto* b : {fullBench, moveBench, fullGapsBench, moveGapsBench, scrolledBench}) {
        b->Unit(benchmark::kMicrosecond)
            ->MinTime(kMinSeconds)
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true);
    }
    peerBench->Unit(benchmark::kMillisecond)
        ->MinTime(kPeerMinSeconds)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char** argv)
{
    return kpperf::runBenchmarks(argc, argv, registerBenchmarks, ratioLines(), [] {
        peerFixtures.clear();
        chartFixtures.clear();
    });
}
