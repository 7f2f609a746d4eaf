// The kpviewer window's start with "All" remembered in its settings file: the window made, shown
// and painted for the first time (until the chart's first paint has drawn it all and says so with
// afterDraw), on the offscreen platform.
//   first_paint_record: the history holds a whole Kp record (made up, of the real one's shape:
//                       270,000 intervals since 1932, long runs of missing values in its first
//                       decades, the newest preliminary);
//   first_paint_empty:  the history is a store with nothing in it.
// Both stores are made once per process, through the store's own merge. The history is read off
// the window's thread after the first paint; that read is not measured (it is waited for, outside
// the time, before the window goes). After each measured start a window with the empty store
// starts and goes, not measured, in both cases alike: the whole record's read and its 270,000
// columns on the chart leave the caches and the heap cold for whatever comes next, and without
// it each start but the first in a run of record starts would pay for the last one's read (about
// 1 ms of 2 here), which a program's own start never meets. The goal: the record costs the first paint
// nothing, a ratio first_paint_record/first_paint_empty of at most 1.5 (run pinned: taskset -c 1). After
// Google Benchmark's table it prints the ratio of the medians, last (benchmarkmain.h).
#include "app/historyrange.h"
#include "app/settings.h"
#include "perf/benchmarkmain.h"
#include "perf/benchwindow.h"
#include "platform/application.h"
#include "testing/madeuphistory.h"
#include "viewer/form1.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

// One start per repetition, many repetitions: the median of single starts stays put when the
// machine's other work stretches a few of them several times over.
constexpr int kRepetitions = 41;
constexpr int kIterations = 1;
constexpr int kRecordCase = 1;
constexpr int kEmptyCase = 0;
// Longest wait for the first paint, and for the history's read after it.
constexpr qint64 kPaintLimitMs = 30'000;
constexpr qint64 kReadLimitMs = 120'000;

// A folder with the window's settings file ("All" remembered) and its history.
struct StartFolder
{
    kpperf::WindowFolder folder;
    bool ok = false;

    ViewerSettings settings() const { return folder.settings(); }
};

// Made on first use, once per process.
StartFolder& startFolder(int which)
{
    static StartFolder folders[2];
    StartFolder& f = folders[which];
    if (f.ok || !f.folder.isValid())
        return f;
    const kptest::RecordShape shape;
    const qint64 first = kptest::recordMoment(QDate(1932, 1, 1), 0);
    const std::vector<kp::HistoryValue> values =
        which == kRecordCase ? kptest::madeUpHistoryValues(shape, first) : std::vector<kp::HistoryValue>();
    if (!f.folder.storeValues(values, kptest::madeUpHistoryIssued(shape, first)))
        return f;
    f.ok = kp::SettingsFile(f.settings().settingsFile).setChartRange(kp::HistoryRange::All);
    return f;
}

// Makes a window, shows it and runs the event loop until the chart's first paint has drawn it all
// (`ns`: the time until then), then until the history is read (`columns`: the columns read); then
// the window goes. False on time-out.
bool startWindow(const ViewerSettings& settings, qint64* ns = nullptr, qint64* columns = nullptr)
{
    // The time is taken as the chart's first paint ends (it says so with afterDraw): what the event
    // loop runs after it in the same pass (the read's start) is not the first paint's.
    qint64 painted = -1;
    QElapsedTimer timer;
    timer.start();
    auto form = std::make_unique<TForm1>(settings);
    QObject::connect(form->ch, &kp::Chart::afterDraw, form.get(), [&] {
        if (painted < 0)
            painted = timer.nsecsElapsed();
    });
    form->show();
    const bool paintedInTime = kpperf::runUntil([&] { return painted >= 0; }, kPaintLimitMs);
    if (ns)
        *ns = painted;
    // Not measured: the read that follows the first paint, and the window's end.
    const bool readInTime = kpperf::runUntil([&] { return !form->isHistoryBusy(); }, kReadLimitMs);
    if (columns)
        *columns = form->shownHistory() ? qint64(form->shownHistory()->columns.size()) : 0;
    form.reset();
    QApplication::processEvents();
    return paintedInTime && readInTime;
}

void firstPaint(benchmark::State& state, int which)
{
    StartFolder& folder = startFolder(which);
    if (!folder.ok) {
        state.SkipWithError("the store could not be made");
        return;
    }
    const ViewerSettings settings = folder.settings();
    int failures = 0;
    kp::setFailureBox([&failures](const QString&, const QString&) { ++failures; });
    qint64 shownColumns = -1;
    for (auto _ : state) {
        qint64 ns = -1;
        qint64 columns = -1;
        if (!startWindow(settings, &ns, &columns) || !startWindow(startFolder(kEmptyCase).settings())) {
            state.SkipWithError("the window was not painted, or its history not read, in time");
            break;
        }
        shownColumns = columns;
        state.SetIterationTime(double(ns) / 1e9);
    }
    kp::setFailureBox({});
    if (failures > 0)
        state.SkipWithError("the window reported a failure");
    state.counters["columns"] = double(shownColumns);
}

} // namespace

int main(int argc, char** argv)
{
    const auto registerAll = [] {
        kpperf::registerManualCases({{"first_paint_empty", kEmptyCase}, {"first_paint_record", kRecordCase}},
                                    firstPaint, kIterations, kRepetitions);
    };
    // A benchmark without arguments is known to the recorder by its name and a "/".
    return kpperf::runBenchmarks(
        argc, argv, registerAll,
        {{"first_paint_record/first_paint_empty", "first_paint_record/", "first_paint_empty/"}}, [] {});
}
