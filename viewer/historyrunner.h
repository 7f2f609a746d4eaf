// The window's tasks on the history, one at a time off the window thread: the reports to merge and
// the longer range to read that the transitions asked for, gathered into one task (the merges
// first, then the newest read asked), and what the task brought handed back on the window thread.
// They run on the history's worker (app/historyworker.h), whose store stays open between tasks, so
// the store's check of every page runs once, not at every switch of range; the CSV export's read
// of the texts runs there too.
#pragma once

#include "app/effects.h"
#include "app/historytask.h"
#include "app/historyworker.h"
#include "app/transitions.h"
#include "platform/clock.h"

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace kp {

class HistoryRunner : public QObject
{
    Q_OBJECT

public:
    HistoryRunner(QString storePath, Clock clock, QObject* parent = nullptr);

    void merge(const MergeIntoHistory& merge);
    void read(const ReadHistory& read);
    // Whether a task waits or runs.
    bool isBusy() const { return worker_.hasJob() || !merges_.empty() || read_.has_value(); }

    // The stored values with from <= moment < to with their texts as the sources wrote them, for
    // the CSV export; blocks until read (after the task that runs). Nothing, and `failure` says
    // why, when the store cannot be read.
    HistoryColumns readWithTexts(qint64 from, qint64 to, QString* failure);

signals:
    // A task ended: what it merged and read, on the runner's thread.
    void taskDone(kp::HistoryArrival arrival);

private:
    void runNext();

    QString storePath_;
    Clock clock_;
    HistoryWorker worker_;
    std::vector<LoadedReport> merges_;
    std::optional<ReadHistory> read_;
};

} // namespace kp
