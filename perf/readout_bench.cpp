// The viewer's cursor readout per mouse move with the K-index curve at 240 and at 1,000,000
// points: the real kpviewer window at its design size, shown on the offscreen platform. The
// system pointer sweeps across the plot; the platform delivers each step as a mouse move, so
// chMouseMove runs with its repaint-now, and the event loop then redraws once more for the moved
// markers. Series1 is filled through the add-value path with the report's labels and colour, as a
// load does. A fifth series, a forecast line, stands on the chart as well: missing (NaN) wherever
// the curve has values, then three days of values after them; it is drawn over the cached layer on
// every redraw. After Google Benchmark's table it prints the ratio of the medians, last
// (benchmarkmain.h).
#include "chart/lineseries.h"
#include "perf/benchmarkmain.h"
#include "platform/application.h"
#include "readout/readoutchart.h"
#include "report/report.h"
#include "viewer/form1.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDate>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr std::int64_t kSmall = 240;
constexpr std::int64_t kLarge = 1'000'000;
constexpr int kPointsPerDay = 8;
constexpr int kHoursPerPoint = 3;
constexpr int kMaxKIndex = 9;
constexpr int kForecastPoints = 3 * kPointsPerDay; // the forecast's values after the curve's
constexpr TColor kForecastColor = clAqua;
constexpr int kRedrawsPerMove = 2;  // the repaint-now and the event loop's redraw
constexpr int kMaxEventRounds = 20; // event-loop passes allowed for one move to be handled
constexpr int kRepetitions = 5;
constexpr double kMinSeconds = 0.3;
constexpr unsigned kSeed = 1859;

// The window as built, without the now sources: the bench reaches no server.
ViewerSettings quietSettings()
{
    ViewerSettings settings;
    settings.nowSources = kp::NowSources{};
    return settings;
}

struct ViewerFixture
{
    TForm1 window{quietSettings()};
    std::vector<QPoint> sweep; // pointer positions over the curves' X range, in the chart
    std::size_t next = 0;
    int redraws = 0;
    int failures = 0;

    explicit ViewerFixture(std::int64_t n)
    {
        const kp::FormatSettings fs = kp::FormatSettings::system();
        std::mt19937 random(kSeed);
        std::uniform_int_distribution<int> kIndex(0, kMaxKIndex);
        const QDate firstDay(1990, 1, 1);
        for (std::int64_t k = 0; k < n; ++k) {
            kp::KIndexPoint point;
            point.y = k == 0 ? 0 : (k == 1 ? kMaxKIndex : kIndex(random));
            point.label = kp::kIndexLabel(firstDay.addDays(k / kPointsPerDay),
                                          int(k % kPointsPerDay) * kHoursPerPoint, fs);
            window.Series1->addValue(point.y, point.label, point.color);
        }
        auto* forecast = kp::addNamedSeries<kp::LineSeries>(*window.ch, "Series5", kForecastColor);
        forecast->setTitle(QStringLiteral("Forecast"));
        for (std::int64_t k = 0; k < n; ++k)
            forecast->addValue(std::nan(""));
        for (int k = 0; k < kForecastPoints; ++k)
            forecast->addValue(kIndex(random));
        QObject::connect(window.ch, &kp::Chart::afterDraw, [this](kp::Canvas&) { ++redraws; });
        show();

        // Columns whose X lies within the curves, so that the markers, which follow the pointer,
        // never widen the automatic range; rows spread over the plot.
        const kp::AxisMapper& h = window.ch->bottomAxis().mapper();
        const QRect plot = window.ch->plotRect();
        double lastX = 0;
        for (int i = 0; i < window.ch->seriesCount(); ++i) {
            if (window.ch->series(i)->kind() == kp::Series::Kind::Line)
                lastX = std::max(lastX, double(window.ch->series(i)->count() - 1));
        }
        const int from = h.toPixel(0) + 1;
        const int to = h.toPixel(lastX) - 1;
        for (int k = 0, x = from; x <= to; ++k, ++x)
            sweep.push_back(QPoint(x, plot.top() + (k * 37) % plot.height()));
    }

    void show()
    {
        if (window.isVisible())
            return;
        window.show();
        for (int k = 0; k < kMaxEventRounds; ++k)
            QCoreApplication::processEvents();
    }

    // One step of the pointer, handled as the platform delivers it. False when the readout did not
    // redraw the chart twice.
    bool move()
    {
        const QPoint at = sweep[next++ % sweep.size()];
        const int before = redraws;
        QCursor::setPos(window.ch->mapToGlobal(at));
        for (int k = 0;
             k < kMaxEventRounds && (redraws < before + kRedrawsPerMove || window.ch->isRepaintPending());
             ++k)
            QCoreApplication::processEvents();
        return redraws == before + kRedrawsPerMove;
    }
};

// One window at a time: two shown windows would overlap on the offscreen screen, and the pointer
// would move over the one on top. The repetitions of one size run one after another.
// Built once per size on first use; released before the application object goes.
std::map<std::int64_t, std::unique_ptr<ViewerFixture>> fixtures;

// The window of the size asked for, shown; the others hidden: two shown windows would overlap on
// the offscreen screen, and the pointer would move over the one on top.
ViewerFixture& viewerFixture(std::int64_t n)
{
    for (auto& [size, other] : fixtures) {
        if (size != n)
            other->window.hide();
    }
    auto& f = fixtures[n];
    if (!f)
        f = std::make_unique<ViewerFixture>(n);
    f->show();
    return *f;
}

void readout(benchmark::State& state)
{
    ViewerFixture& f = viewerFixture(state.range(0));
    kp::setFailureBox([&f](const QString&, const QString&) { ++f.failures; });
    f.move(); // the first redraws after the previous benchmark's moves
    const int layersBefore = f.window.ch->layerBuildCount();
    int missed = 0;
    for (auto _ : state) {
        if (!f.move())
            ++missed;
    }
    kp::setFailureBox({});
    if (missed > 0)
        state.SkipWithError("a move did not give the two complete redraws");
    else if (f.failures > 0)
        state.SkipWithError("the readout reported a failure");
    else if (f.window.ch->layerBuildCount() != layersBefore)
        state.SkipWithError("a move drew the chart's layer again");
    state.counters["points"] = double(f.window.Series1->count());
}

} // namespace

int main(int argc, char** argv)
{
    const auto registerAll = [] {
        benchmark::RegisterBenchmark("readout", readout)
            ->Arg(kSmall)
            ->Arg(kLarge)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(kMinSeconds)
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true);
    };
    return kpperf::runBenchmarks(argc, argv, registerAll,
                                 {{"readout_1M/readout_240", "readout/1000000", "readout/240"}},
                                 [] { fixtures.clear(); });
}
