// The chart's cost per mouse move, per complete redraw and per change of range as the curves grow
// from 301 to 10,000,000 points, with Qt Charts drawing the same data beside it. A 544 x 356 chart
// with the programs' look, three line series of seeded synthetic data and a point series of three
// markers.
//   full: a point of a curve changes, then a complete redraw (the cached layer drawn again); its
//         counters give the chart's memory beside the points, per point of its series: the
//         pyramids, the stride indexes and the kept columns;
//   move: what one mouse move costs the chart: the pointer-value operation, the hit test and the
//         first-point-at-x lookup on each curve, three marker moves, and two complete redraws;
//   peer: a point changes in a QChart of three QLineSeries holding the same data, then the chart
//         is rendered into a 544 x 356 image (up to 1,000,000 points);
//   full_gaps, move_gaps: full and move on the largest curves with 1% of their values missing
//         (NaN), scattered at random;
//   scrolled: the bottom range moves by one point, then a complete redraw: every pixel column
//         holds other points than before (one more at one end, one fewer at the other); it goes
//         one way for kPlaces steps, then back (at 301, 100,000 and 10,000,000 points);
//   zoomed: the bottom range goes from all the points to about the middle half (a point further
//         right each time) and back, then a complete redraw: going in, each curve's columns are
//         searched and reduced anew (width times log n); going back, the columns kept from
//         before are taken. Given for comparison, with no goal of its own.
// A scroll or resize goes on one way for kPlaces steps and then back, so that only the step where
// it turns finds its range kept (the chart keeps the columns of the range before last), and a
// zoom never goes into the rectangle it came from; only a zoom going back out, as a zoom undone,
// takes the kept columns back.
// And on a curve shaped like the Kp record since 1932, as the viewer shows it (270,000 values at
// three-hour spacing, in thirds from 0 to 9, labelled with their moments; long runs of missing
// values in its first decades, single ones later; the two reference lines across and the three
// markers; given to the chart whole, its labels made only when the chart reads one), against the
// last 301 of its values on the same chart:
//   zoom_record: one drag zoom with the mouse, as the chart does it (alternately into a
//         rectangle of the plot, a little further right each time, and back out to the
//         automatic ranges), and the redraw it causes;
//   wheel_record: one notch of the wheel around the pointer, as the chart does it (kPlaces notches
//         in, then as many out, the pointer a little further right each time), and the redraw;
//   scroll_record: one step of a scroll drag with the right button (one way, then back), and
//         its redraw;
//   resize_record: the chart's width changes by a few pixels (growing, then shrinking), and the
//         redraw;
//   full_record: a value of the record changes, then a complete redraw;
//   move_record: a mouse move with the viewer's readout (its repaint, the readout step for each
//         followed curve, the overlay, the redraw for the markers);
//   full_summarised, zoom_summarised: full_record and zoom_record with the curve drawn for
//         reading, as the viewer draws a longer range (a column holding more than half a day of
//         values shows their mean and a mark at their highest, from the curve's sums of Y and the
//         reduced columns); the last 301 values are drawn as values.
// After Google Benchmark's table it prints one ratio of medians a line, last (benchmarkmain.h).
#include "chart/chart.h"
#include "chart/lineseries.h"
#include "chart/pointseries.h"
#include "chart/seriessearch.h"
#include "chart/summarisedline.h"
#include "perf/benchmarkmain.h"
#include "readout/overlay.h"
#include "readout/readoutchart.h"
#include "readout/readoutstep.h"

#include <QChart>
#include <QCoreApplication>
#include <QCursor>
#include <QDate>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <numeric>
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

// The record-shaped curve: three-hour values since 1 January 1932, in thirds from 0 to 9.
constexpr std::int64_t kRecordPoints = 270'000;
constexpr std::int64_t kRecordSizes[] = {301, kRecordPoints};
const char* const kRecordSizeNames[] = {"301", "270K"};
constexpr int kRecordPointsPerDay = 8;
constexpr int kRecordHoursPerPoint = 3;
constexpr int kRecordThirds = 27; // 9 in thirds
constexpr int kRecordMeanThirds = 6;
constexpr int kRecordFirstYear = 1932;
// Its first decades (to 1962) hold runs of missing values, a day to half a year long, starting at
// about one point in 4,000; later single values are missing, about one in 500.
constexpr std::int64_t kRecordEarlyPoints = std::int64_t(30 * 365.25 * kRecordPointsPerDay);
constexpr double kRecordRunStart = 1.0 / 4000;
constexpr int kRecordShortestRun = kRecordPointsPerDay;
constexpr int kRecordLongestRun = 183 * kRecordPointsPerDay;
constexpr double kRecordSingleGap = 1.0 / 500;
constexpr double kNormalLevel = 3;   // the reference lines, as the viewer draws them
constexpr double kCriticalLevel = 4;
constexpr double kStormLevel = 5;    // a highest value from here on has a mark of its own colour
constexpr int kFollowedCurves = 3;   // the viewer's readout follows the curve and both lines
constexpr int kScrollStep = 6;       // pixels per scroll step
constexpr int kResizeStep = 3;       // pixels the width changes by
constexpr int kZoomInset = 8;        // the zoom rectangle's distance from the plot's top and bottom
constexpr int kZoomShift = 3;        // pixels a zoom rectangle lies right of the one before
constexpr int kPlaces = 16;          // steps of a scroll or resize before it turns back; zooms before they repeat
constexpr double kSummarySpan = 4;   // half a day of three-hour values: the viewer's span a column

// Step k of a change that goes one way for kPlaces steps and then back the other: 0, 1, ...,
// kPlaces, kPlaces - 1, ..., 0, 1, ... As a user drags, each step goes on from the one before,
// and only the step where the change turns back finds the range before last kept.
int there(int k)
{
    const int phase = k % (2 * kPlaces);
    return phase <= kPlaces ? phase : 2 * kPlaces - phase;
}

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

// Pointer positions for a chart whose curves hold X = 0 to n - 1: columns whose X lies within the
// curves (so the markers never widen the automatic range), rows spread over the plot.
std::vector<QPoint> pointerSweep(const kp::Chart& chart, std::int64_t n)
{
    const kp::AxisMapper& h = chart.bottomAxis().mapper();
    const QRect plot = chart.plotRect();
    const int from = h.toPixel(0) + 1;
    const int to = h.toPixel(double(n - 1)) - 1;
    std::vector<QPoint> sweep;
    for (int k = 0, x = from; x <= to; ++k, ++x)
        sweep.push_back(QPoint(x, plot.top() + (k * 37) % plot.height()));
    return sweep;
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
        sweep = pointerSweep(chart, n);
    }

    QPoint nextPointer() { return sweep[next++ % sweep.size()]; }
    // The automatic ranges again, drawn.
    void reset()
    {
        chart.undoZoom();
        chart.repaintNow();
    }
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

// One step of each case, on its own so that an instruction count can be taken of it alone.

// A point of the first curve changes, then a complete redraw.
[[gnu::noinline]] void fullStep(ChartFixture& f, std::mt19937& random)
{
    kp::LineSeries& curve = *f.curves[0];
    const int i = int(std::uniform_int_distribution<std::int64_t>(0, f.points - 1)(random));
    curve.setY(i, curve.y(i) + 0.25); // a point changed: the layer is drawn again
    f.chart.repaintNow();
}

[[gnu::noinline]] double moveStep(ChartFixture& f)
{
    double sink = 0;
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
    return sink;
}

// The bottom range moves by one point (one way for kPlaces steps, then back), then a complete
// redraw.
[[gnu::noinline]] void scrolledStep(ChartFixture& f, int k)
{
    const double shift = double(there(k));
    f.chart.bottomAxis().setMinMax(shift, double(f.points - 1) + shift);
    f.chart.repaintNow();
}

// The bottom range goes to about the middle half of the points, a point further right each time
// (odd k), or back to all of them.
[[gnu::noinline]] void zoomedStep(ChartFixture& f, int k)
{
    const double last = double(f.points - 1);
    const double shift = double((k / 2) % kPlaces);
    if (k % 2 != 0)
        f.chart.bottomAxis().setMinMax(last / 4 + shift, 3 * last / 4 + shift);
    else
        f.chart.bottomAxis().setMinMax(0, last);
    f.chart.repaintNow();
}

// The chart's memory beside the points, per point of its series, as counters.
void countExtraMemory(benchmark::State& state, const kp::Chart& chart)
{
    double points = 0;
    for (int i = 0; i < chart.seriesCount(); ++i)
        points += chart.series(i)->count();
    const kp::Chart::ExtraMemory memory = chart.extraMemory();
    state.counters["pyramid_B/pt"] = double(memory.pyramids) / points;
    state.counters["stride_B/pt"] = double(memory.strideIndexes) / points;
    state.counters["kept_B/pt"] = double(memory.keptColumns) / points;
}

void full(benchmark::State& state, bool gaps)
{
    ChartFixture& f = chartFixture(state.range(0), gaps);
    std::mt19937 random(kSeed);
    const int before = f.chart.layerBuildCount();
    for (auto _ : state)
        fullStep(f, random);
    const int built = f.chart.layerBuildCount() - before;
    if (built != int(state.iterations()))
        state.SkipWithError("the layer was not drawn again on every redraw");
    state.counters["points"] = double(f.points);
    countExtraMemory(state, f.chart);
}

void move(benchmark::State& state, bool gaps)
{
    ChartFixture& f = chartFixture(state.range(0), gaps);
    f.chart.repaintNow();
    const int before = f.chart.layerBuildCount();
    double sink = 0;
    for (auto _ : state)
        sink += moveStep(f);
    benchmark::DoNotOptimize(sink);
    if (f.chart.layerBuildCount() != before)
        state.SkipWithError("a mouse move drew the layer again");
    state.counters["points"] = double(f.points);
}

// Steps k = 1, 2, ... of a change of range, then the chart as it was.
template <class Fixture> void rangeSteps(benchmark::State& state, Fixture& f, void (*step)(Fixture&, int))
{
    int k = 0;
    for (auto _ : state)
        step(f, ++k);
    f.reset();
    state.counters["points"] = double(f.points);
}

void scrolled(benchmark::State& state)
{
    rangeSteps(state, chartFixture(state.range(0)), scrolledStep);
}

void zoomed(benchmark::State& state)
{
    rangeSteps(state, chartFixture(state.range(0)), zoomedStep);
}

// The record's values (NaN where missing), from its first point on; made once.
struct RecordData
{
    std::vector<double> values;
};

// The label of the record's point k, its moment: made when the chart reads it, as the viewer's.
QString recordLabel(std::int64_t k)
{
    const QDate day = QDate(kRecordFirstYear, 1, 1).addDays(k / kRecordPointsPerDay);
    return QStringLiteral("%1 %2:00")
        .arg(day.toString(QStringLiteral("dd.MM.yyyy")))
        .arg(int(k % kRecordPointsPerDay) * kRecordHoursPerPoint, 2, 10, QLatin1Char('0'));
}

const RecordData& recordData()
{
    static const RecordData data = [] {
        RecordData d;
        d.values.reserve(std::size_t(kRecordPoints));
        std::mt19937_64 random(kSeed);
        std::normal_distribution<double> noise(0.0, 2.0);
        std::bernoulli_distribution runStarts(kRecordRunStart);
        std::bernoulli_distribution single(kRecordSingleGap);
        std::uniform_int_distribution<int> runLength(kRecordShortestRun, kRecordLongestRun);
        int thirds = kRecordMeanThirds;
        std::int64_t missingUntil = 0;
        for (std::int64_t k = 0; k < kRecordPoints; ++k) {
            // A walk in thirds drawn back towards its mean.
            thirds = std::clamp(int(std::lround(0.8 * thirds + 0.2 * kRecordMeanThirds + noise(random))), 0,
                                kRecordThirds);
            if (k < kRecordEarlyPoints && k >= missingUntil && runStarts(random))
                missingUntil = k + runLength(random);
            const bool missing = k < missingUntil || (k >= kRecordEarlyPoints && single(random));
            d.values.push_back(missing ? std::nan("") : thirds / 3.0);
        }
        return d;
    }();
    return data;
}

void sendMouse(kp::Chart& chart, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(chart.mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &event);
}

// The viewer's chart with the last `n` values of the record as its K-index curve: the reference
// lines one point longer, the three markers, the readout's overlay after each drawing.
struct RecordFixture
{
    std::int64_t points;
    kp::Chart chart;
    kp::LineSeries* record = nullptr;
    kp::PointSeries* markers = nullptr;
    kp::ReadoutState readout;
    kp::FormatSettings format = kp::FormatSettings::system();
    std::vector<QPoint> sweep;
    std::size_t next = 0;

    RecordFixture(std::int64_t n, bool summarised) : points(n)
    {
        chart.resize(kWidth, kHeight);
        applyProgramLook(chart);
        chart.setFormatSettings(format);
        record = kp::addNamedSeries<kp::LineSeries>(chart, "Series1", clLime);
        auto* normal = kp::addNamedSeries<kp::LineSeries>(chart, "Series2", clYellow);
        auto* critical = kp::addNamedSeries<kp::LineSeries>(chart, "Series3", clRed);
        markers = kp::addNamedSeries<kp::PointSeries>(chart, "Series4", clRed);
        const RecordData& data = recordData();
        // Given whole, as the viewer gives a longer range: the values, one colour, the labels made
        // when read.
        const std::int64_t first = kRecordPoints - n;
        std::vector<double> x(static_cast<std::size_t>(n));
        std::iota(x.begin(), x.end(), 0.0);
        record->setPoints(std::move(x),
                          std::vector<double>(data.values.begin() + first, data.values.end()), clLime,
                          [first](int i) { return recordLabel(first + i); });
        for (std::int64_t k = 0; k <= n; ++k) {
            normal->addValue(kNormalLevel, QString(), clYellow);
            critical->addValue(kCriticalLevel, QString(), clYellow);
        }
        critical->setPenWidth(3);
        if (summarised) {
            record->setSummarised(kSummarySpan, [](double highest) {
                return highest >= kStormLevel ? QColor(255, 140, 0) : QColor();
            });
        }
        for (const TColor color : {clYellow, clBlue, clRed})
            markers->addXY(0, 0, {}, color);
        record->setTitle(QStringLiteral("Planetary K-indices"));
        normal->setTitle(QStringLiteral("Normal"));
        critical->setTitle(QStringLiteral("Critical"));
        markers->setTitle(QStringLiteral("Metka"));
        QObject::connect(&chart, &kp::Chart::afterDraw, [this](kp::Canvas& canvas) {
            if (!kp::beginOverlay(canvas, readout))
                return;
            kp::drawRightTick(canvas, readout);
            kp::drawOverlayTexts(canvas, readout);
        });
        chart.repaintNow();
        sweep = pointerSweep(chart, n);
    }

    // As built: the automatic ranges at the chart's first size, drawn.
    void reset()
    {
        chart.resize(kWidth, kHeight);
        chart.undoZoom();
        chart.repaintNow();
    }
};

std::map<std::pair<std::int64_t, bool>, std::unique_ptr<RecordFixture>> recordFixtures;

RecordFixture& recordFixture(std::int64_t n, bool summarised = false)
{
    auto& f = recordFixtures[{n, summarised}];
    if (!f)
        f = std::make_unique<RecordFixture>(n, summarised);
    f->reset();
    return *f;
}

// Drag step k: into about the middle half of the plot's width (odd k), each time a little further
// right, so that no zoom finds the range it shows kept from before; or up-left back out to the
// automatic ranges (even k), as a zoom is undone.
[[gnu::noinline]] void zoomStep(RecordFixture& f, int k)
{
    const QRect plot = f.chart.plotRect();
    const int shift = kZoomShift * ((k / 2) % kPlaces);
    QPoint from(plot.left() + plot.width() / 4 + shift, plot.top() + kZoomInset);
    QPoint to(plot.left() + 3 * plot.width() / 4 + shift, plot.bottom() - kZoomInset);
    if (k % 2 == 0)
        std::swap(from, to);
    sendMouse(f.chart, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(f.chart, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(f.chart, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    f.chart.repaintNow();
}

// Wheel step k: a notch in for kPlaces steps, then a notch out for as many, each around a pointer a
// little right of the one before.
[[gnu::noinline]] void wheelStep(RecordFixture& f, int k)
{
    const QRect plot = f.chart.plotRect();
    const int phase = (k - 1) % (2 * kPlaces);
    const int notch = phase < kPlaces ? kp::kWheelNotch : -kp::kWheelNotch;
    const QPointF at(plot.left() + plot.width() / 3 + kZoomShift * (phase % kPlaces), plot.center().y());
    QWheelEvent event(at, f.chart.mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&f.chart, &event);
    f.chart.repaintNow();
}

QPoint scrollAnchor(const RecordFixture& f)
{
    return f.chart.plotRect().center();
}

// The right button is held down at the anchor from before the first step to after the last.
[[gnu::noinline]] void scrollStep(RecordFixture& f, int k)
{
    const QPoint at = scrollAnchor(f) + QPoint(kScrollStep * there(k), 0);
    sendMouse(f.chart, QEvent::MouseMove, at, Qt::NoButton, Qt::RightButton);
    f.chart.repaintNow();
}

[[gnu::noinline]] void resizeStep(RecordFixture& f, int k)
{
    f.chart.resize(kWidth + kResizeStep * there(k), kHeight);
    f.chart.repaintNow();
}

// A value of the record changes by a third (a missing one stays missing), then a complete redraw.
[[gnu::noinline]] void recordFullStep(RecordFixture& f, std::mt19937& random)
{
    const int i = int(std::uniform_int_distribution<std::int64_t>(0, f.points - 1)(random));
    const double y = f.record->y(i);
    f.record->setY(i, y >= kRecordThirds / 3.0 ? 0.0 : y + 1.0 / 3);
    f.chart.repaintNow();
}

// What the viewer's mouse-move handler does, then the redraw the moved markers ask for.
[[gnu::noinline]] void recordMoveStep(RecordFixture& f)
{
    const QPoint at = f.sweep[f.next++ % f.sweep.size()];
    QCursor::setPos(f.chart.mapToGlobal(at));
    QCoreApplication::processEvents();
    f.readout.MouseX = at.x();
    f.readout.MouseY = at.y();
    f.chart.repaintNow();
    for (int c = 0; c < kFollowedCurves; ++c)
        kp::readoutStep(f.chart, c, *f.markers, f.readout, f.format);
    f.chart.repaintNow();
}

void zoomRecord(benchmark::State& state)
{
    rangeSteps(state, recordFixture(state.range(0)), zoomStep);
}

void wheelRecord(benchmark::State& state)
{
    rangeSteps(state, recordFixture(state.range(0)), wheelStep);
}

void scrollRecord(benchmark::State& state)
{
    RecordFixture& f = recordFixture(state.range(0));
    sendMouse(f.chart, QEvent::MouseButtonPress, scrollAnchor(f), Qt::RightButton, Qt::RightButton);
    rangeSteps(state, f, scrollStep);
    sendMouse(f.chart, QEvent::MouseButtonRelease, scrollAnchor(f), Qt::RightButton, Qt::NoButton);
}

void resizeRecord(benchmark::State& state)
{
    rangeSteps(state, recordFixture(state.range(0)), resizeStep);
}

// The record's curve drawn for reading where `summarised`; the 301 values never are.
RecordFixture& summarisedFixture(benchmark::State& state, bool summarised)
{
    RecordFixture& f = recordFixture(state.range(0), summarised);
    const bool drawn = kp::drawnSummarised(*f.record, f.chart.bottomAxis().mapper());
    if (drawn != (summarised && f.points > kRecordSizes[0]))
        state.SkipWithError("the curve is not drawn as the case says");
    return f;
}

void fullOfRecord(benchmark::State& state, bool summarised)
{
    RecordFixture& f = summarisedFixture(state, summarised);
    std::mt19937 random(kSeed);
    const int before = f.chart.layerBuildCount();
    for (auto _ : state)
        recordFullStep(f, random);
    if (f.chart.layerBuildCount() - before != int(state.iterations()))
        state.SkipWithError("the layer was not drawn again on every redraw");
    state.counters["points"] = double(f.points);
}

void fullRecord(benchmark::State& state)
{
    fullOfRecord(state, false);
}

void fullSummarised(benchmark::State& state)
{
    fullOfRecord(state, true);
}

void zoomSummarised(benchmark::State& state)
{
    rangeSteps(state, summarisedFixture(state, true), zoomStep);
}

void moveRecord(benchmark::State& state)
{
    RecordFixture& f = recordFixture(state.range(0));
    const int before = f.chart.layerBuildCount();
    for (auto _ : state)
        recordMoveStep(f);
    if (f.chart.layerBuildCount() != before)
        state.SkipWithError("a mouse move drew the layer again");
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
    for (std::size_t k = 0; k < std::size(kRecordSizes); ++k) {
        if (kRecordSizes[k] == n)
            return kRecordSizeNames[k];
    }
    return std::to_string(n);
}

// The record cases: name, function.
const std::pair<const char*, void (*)(benchmark::State&)> kRecordCases[] = {
    {"zoom_record", zoomRecord},         {"wheel_record", wheelRecord},   {"scroll_record", scrollRecord},
    {"resize_record", resizeRecord},
    {"full_record", fullRecord},         {"move_record", moveRecord},
    {"full_summarised", fullSummarised}, {"zoom_summarised", zoomSummarised},
};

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
    lines.push_back(
        {label("zoomed", largest, "zoomed", smallest), name("zoomed", largest), name("zoomed", smallest)});
    for (const std::int64_t n : kSizes) {
        if (n <= kPeerLargest)
            lines.push_back({label("peer", n, "full", n), name("peer", n), name("full", n)});
    }
    for (const auto& [what, function] : kRecordCases)
        lines.push_back({label(what, kRecordPoints, what, kRecordSizes[0]), name(what, kRecordPoints),
                         name(what, kRecordSizes[0])});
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
    auto* zoomedBench = benchmark::RegisterBenchmark("zoomed", zoomed);
    for (const std::int64_t n : kSizes) {
        fullBench->Arg(n);
        moveBench->Arg(n);
        if (n <= kPeerLargest)
            peerBench->Arg(n);
    }
    scrolledBench->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[std::size(kSizes) - 1]);
    zoomedBench->Arg(kSizes[0])->Arg(kSizes[std::size(kSizes) - 1]);
    fullGapsBench->Arg(kSizes[std::size(kSizes) - 1]);
    moveGapsBench->Arg(kSizes[std::size(kSizes) - 1]);
    std::vector<benchmark::internal::Benchmark*> timed = {fullBench,     moveBench,    fullGapsBench,
                                                          moveGapsBench, scrolledBench, zoomedBench};
    for (const auto& [what, function] : kRecordCases) {
        auto* b = benchmark::RegisterBenchmark(what, function);
        for (const std::int64_t n : kRecordSizes)
            b->Arg(n);
        timed.push_back(b);
    }
    for (auto* b : timed) {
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
        recordFixtures.clear();
    });
}
