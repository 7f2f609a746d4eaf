// What the window's history tests share: a window at a fixed time with its copy, settings file and
// history in a folder of its own, a history filled with runs of values, the window's state as
// plain data to compare, and waits for the history's worker.
#pragma once

#include "store/historystore.h"
#include "tests/common/testsupport.h"
#include "tests/viewer/viewertestsupport.h"
#include "viewer/form1.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace kptest {

// Longest wait for the history's worker (a merge, a read) or an import.
constexpr int kHistoryWaitMs = 60000;

// The time the history windows run at: the day after the sample report was issued.
inline QDateTime historyNow()
{
    return QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);
}

// A run of stored values: `count` three-hour intervals from `first` 00:00 UTC, each `text`.
struct StoredRun
{
    QDate first;
    int count;
    const char* text;
    kp::HistorySource source;
};

// The moment of interval `index` of a run.
inline qint64 runMoment(const StoredRun& run, int index)
{
    return QDateTime(run.first, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() + index * kp::kKpIntervalSeconds;
}

// Merges the runs into the store at `path`; false when it could not.
inline bool storeRuns(const QString& path, const std::vector<StoredRun>& runs)
{
    kp::HistoryStore store(path);
    for (const StoredRun& run : runs) {
        std::vector<kp::HistoryValue> values;
        for (int i = 0; i < run.count; ++i) {
            const QString text = QString::fromLatin1(run.text);
            values.push_back({runMoment(run, i), text.toDouble(), text, run.source});
        }
        if (!store.merge(values, runMoment(run, run.count)).ok)
            return false;
    }
    return true;
}

// A window's history folder: the copy of the report, the settings file and the history in it.
class HistoryFolder
{
public:
    bool isValid() const { return dir_.isValid(); }
    QString localCopy() const { return dir_.filePath(QStringLiteral("DGD.txt")); }
    QString storePath() const { return dir_.filePath(QStringLiteral("history.sqlite")); }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // The window's settings, at historyNow().
    ViewerSettings settings() const
    {
        ViewerSettings settings = viewerSettings(localCopy());
        settings.clock = [] { return historyNow(); };
        return settings;
    }
    // The sample report as the copy a press shows (the download fails at once).
    bool copySampleReport() const { return writeAll(localCopy(), readAll(fixturePath(QStringLiteral("DGD.txt")))); }

private:
    QTemporaryDir dir_;
};

// Waits until the window's history has nothing waiting or running; false on time-out.
inline bool waitForHistory(TForm1& form)
{
    const bool idle = QTest::qWaitFor([&] { return !form.isHistoryBusy(); }, kHistoryWaitMs);
    QApplication::processEvents();
    return idle;
}

// One series as plain data.
struct SeriesData
{
    std::vector<double> x;
    std::vector<double> y;
    QStringList labels;
    std::vector<TColor> colors;

    // NaNs compare equal here: a gap is a gap.
    bool operator==(const SeriesData& other) const
    {
        const auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
            if (a.size() != b.size())
                return false;
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i]))))
                    return false;
            }
            return true;
        };
        return same(x, other.x) && same(y, other.y) && labels == other.labels && colors == other.colors;
    }
};

inline SeriesData seriesData(const kp::Series& series)
{
    SeriesData data{series.xValues(), series.yValues(), {}, {}};
    for (int i = 0; i < series.count(); ++i) {
        data.labels << series.label(i);
        data.colors.push_back(series.colorAt(i));
    }
    return data;
}

// What the window shows, to compare before and after.
struct WindowState
{
    std::vector<SeriesData> series;
    QStringList title;
    QString dayList;
    QString summary;
    bool automaticRanges = true;

    bool operator==(const WindowState&) const = default;
};

inline WindowState windowState(TForm1& form)
{
    WindowState state;
    for (int i = 0; i < form.ch->seriesCount(); ++i)
        state.series.push_back(seriesData(*form.ch->series(i)));
    state.title = form.ch->look().title;
    state.dayList = form.Memo1->toPlainText();
    state.summary = form.summaryText();
    state.automaticRanges = !form.ch->isZoomed();
    return state;
}

} // namespace kptest
