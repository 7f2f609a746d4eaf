// The kpviewer window's switch to "All": from the key (Ctrl+3, pressed in the report's 30 days)
// until the chart has drawn the long curve (the first paint that ends with the history's values on
// the chart, as afterDraw says), on the offscreen platform, with the window shown and the sample
// report pressed in (so the history holds its 30 days too).
//   switch_all_record: the history holds the whole Kp record (made up, of the real one's shape:
//                      270,000 intervals since 1932, long runs of missing values in its first
//                      decades, the newest preliminary): about 277,000 points on the chart;
//   switch_all_year:   the history holds one year of values up to the window's time.
// Each case has a window of its own, made once per process; after each measured switch Ctrl+1
// goes back to the 30 days, not measured, and the window's history is waited for. The goal: the
// switch costs the same whatever the amount of history, a ratio switch_all_record/switch_all_year
// of at most 2 (run pinned: taskset -c 1). After Google Benchmark's table it prints the ratio of
// the medians, last (benchmarkmain.h).
#include "app/historyrange.h"
#include "perf/benchmarkmain.h"
#include "perf/benchwindow.h"
#include "platform/application.h"
#include "testing/madeuphistory.h"
#include "viewer/form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

constexpr int kRepetitions = 31;
constexpr int kIterations = 1;
constexpr int kRecordCase = 0;
constexpr int kYearCase = 1;
constexpr int kCases = 2;
// Intervals in the year case's history: 365 days of eight.
constexpr qsizetype kYearIntervals = 365 * 8;
// Longest wait for the window's start, a press, a switch and the way back.
constexpr qint64 kWaitLimitMs = 120'000;

// A window with its folder, made on first use and kept for the process.
struct SwitchWindow
{
    kpperf::WindowFolder folder;
    std::unique_ptr<TForm1> form;
    bool drawn = false; // the last paint ended with the long curve on the chart
};

SwitchWindow windows[kCases];

// Whether the chart holds the history's values of the range shown, all of them.
bool longCurveShown(const TForm1& form)
{
    const kp::ShownHistory* shown = form.shownHistory();
    return form.range() == kp::HistoryRange::All && shown && !shown->columns.empty() &&
           form.Series1->count() == int(shown->columns.size());
}

bool fillStore(const kpperf::WindowFolder& folder, int which)
{
    if (which == kRecordCase) {
        const kptest::RecordShape shape;
        const qint64 first = kptest::recordMoment(QDate(1932, 1, 1), 0);
        return folder.storeValues(kptest::madeUpHistoryValues(shape, first),
                                  kptest::madeUpHistoryIssued(shape, first));
    }
    kptest::RecordShape shape;
    shape.intervals = kYearIntervals;
    shape.missingValues = false;
    const QDate now = kpperf::benchNow().date();
    const qint64 first = kptest::recordMoment(now.addDays(-365), 0);
    return folder.storeValues(kptest::madeUpHistoryValues(shape, first),
                              kptest::madeUpHistoryIssued(shape, first));
}

// The case's window, shown in the 30 days with the sample report pressed in; null when it could
// not be made.
TForm1* switchWindow(int which)
{
    SwitchWindow& w = windows[which];
    if (w.form)
        return w.form.get();
    if (!w.folder.isValid() || !fillStore(w.folder, which) || !w.folder.copySampleReport())
        return nullptr;
    w.form = std::make_unique<TForm1>(w.folder.settings());
    TForm1& form = *w.form;
    QObject::connect(form.ch, &kp::Chart::afterDraw, &form, [&w] { w.drawn = longCurveShown(*w.form); });
    form.show();
    QSignalSpy loaded(&form, &TForm1::loadFinished);
    const bool ready = QTest::qWaitForWindowExposed(&form) &&
                       kpperf::runUntil([&] { return !form.isHistoryBusy(); }, kWaitLimitMs);
    form.Button1->click();
    if (!ready ||
        !kpperf::runUntil([&] { return loaded.count() > 0 && !form.isHistoryBusy(); }, kWaitLimitMs)) {
        w.form.reset();
        return nullptr;
    }
    return &form;
}

// Ctrl and `key` to the window (its shortcuts take keys while it is the active window).
void pressKey(TForm1& form, Qt::Key key)
{
    QTest::keyClick(&form, key, Qt::ControlModifier);
}

bool makeActive(TForm1& form)
{
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

void switchAll(benchmark::State& state, int which)
{
    TForm1* form = switchWindow(which);
    if (!form) {
        state.SkipWithError("the window could not be made");
        return;
    }
    SwitchWindow& w = windows[which];
    int failures = 0;
    kp::setFailureBox([&failures](const QString&, const QString&) { ++failures; });
    qint64 points = -1;
    for (auto _ : state) {
        if (!makeActive(*form) || form->range() != kp::HistoryRange::Report) {
            state.SkipWithError("the window is not active in the 30 days");
            break;
        }
        w.drawn = false;
        QElapsedTimer timer;
        timer.start();
        pressKey(*form, Qt::Key_3);
        const bool drawn = kpperf::runUntil([&] { return w.drawn; }, kWaitLimitMs);
        const qint64 ns = timer.nsecsElapsed();
        // Not measured: back to the 30 days, the history's worker idle.
        points = form->Series1->count();
        pressKey(*form, Qt::Key_1);
        const bool back = kpperf::runUntil(
            [&] { return form->range() == kp::HistoryRange::Report && !form->isHistoryBusy(); },
            kWaitLimitMs);
        QApplication::processEvents();
        if (!drawn || !back) {
            state.SkipWithError("the long curve was not drawn, or the 30 days not back, in time");
            break;
        }
        state.SetIterationTime(double(ns) / 1e9);
    }
    kp::setFailureBox({});
    if (failures > 0)
        state.SkipWithError("the window reported a failure");
    state.counters["points"] = double(points);
}

} // namespace

int main(int argc, char** argv)
{
    const auto registerAll = [] {
        kpperf::registerManualCases({{"switch_all_record", kRecordCase}, {"switch_all_year", kYearCase}},
                                    switchAll, kIterations, kRepetitions);
    };
    // A benchmark without arguments is known to the recorder by its name and a "/".
    return kpperf::runBenchmarks(
        argc, argv, registerAll,
        {{"switch_all_record/switch_all_year", "switch_all_record/", "switch_all_year/"}}, [] {
            for (SwitchWindow& w : windows)
                w.form.reset();
        });
}
