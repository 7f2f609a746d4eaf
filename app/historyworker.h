// The window's history worker: one thread that lives as long as its owner and runs the history's
// tasks (app/historytask.h) one at a time, with the store it opened kept open between them. A
// store is used on the thread that made it, so the store is opened, used and closed on the
// worker's thread only; its opening checks every page (PRAGMA quick_check, about 0.1 s with the
// whole record), and that now happens once, not once a task. A store that did not open (no
// driver, a newer kpviewer's file) is tried again by the next task, as is one of another path.
//
// Results come back on the owner's thread through its event loop; destroying the worker waits for
// the task that runs (a merge waits at most kHistoryBusyTimeout for another process), closes the
// store and ends the thread, and then nothing is delivered.
#pragma once

#include "app/historytask.h"
#include "store/historyvalue.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

namespace kp {

class HistoryStore;

class HistoryWorker : public QObject
{
public:
    explicit HistoryWorker(QObject* parent = nullptr);
    ~HistoryWorker() override;
    HistoryWorker(const HistoryWorker&) = delete;
    HistoryWorker& operator=(const HistoryWorker&) = delete;

    using Done = std::function<void(HistoryTaskResult result)>;
    // Starts `task` on the worker's thread; `done` gets its result here once it ended. False, and
    // nothing started, while a task's result is still to come (see hasJob).
    bool start(HistoryTask task, Done done);
    // Whether a task was started whose `done` has not run yet.
    bool hasJob() const { return hasJob_; }

    // The stored values with from <= moment < to with their texts (for the export), read on the
    // worker's thread with its store, after the task that runs; blocks until read. Nothing, and
    // `failure` says why, when the store cannot be opened or read.
    HistoryColumns readWithTexts(const QString& storePath, const QDateTime& now, qint64 from, qint64 to,
                                 QString* failure);

    // How often the worker has opened a store (for tests).
    int storeOpenings() const { return openings_.load(); }

private:
    // On the worker's thread: the store for `path`, opened when none is open there; `notice` gets
    // what an opening said (empty when it simply opened, or when the store was open already).
    HistoryStore& store(const QString& path, const QDateTime& now, QString* notice);

    QThread thread_;
    QObject* context_;                    // lives on thread_: what runs there is queued to it
    std::unique_ptr<HistoryStore> store_; // made, used and closed on thread_ only
    std::atomic<int> openings_{0};
    bool hasJob_ = false;
};

} // namespace kp
