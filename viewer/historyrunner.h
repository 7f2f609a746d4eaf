// The window's tasks on the history, one at a time off the window thread: the reports to merge and
// the longer range to read that the transitions asked for, gathered into one task (the merges
// first, then the newest read asked), and what the task brought handed back on the window thread.
#pragma once

#include "app/effects.h"
#include "app/historytask.h"
#include "app/transitions.h"
#include "fetch/backgroundjob.h"
#include "platform/clock.h"
#include "platform/formatsettings.h"

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace kp {

class HistoryRunner : public QObject
{
    Q_OBJECT

public:
    HistoryRunner(QString storePath, Clock clock, FormatSettings format, QObject* parent = nullptr);

    void merge(const MergeIntoHistory& merge);
    void read(const ReadHistory& read);
    // Whether a task waits or runs.
    bool isBusy() const { return job_.hasJob() || !merges_.empty() || read_.has_value(); }

signals:
    // A task ended: what it merged and read, on the runner's thread.
    void taskDone(kp::HistoryArrival arrival);

private:
    void runNext();

    QString storePath_;
    Clock clock_;
    FormatSettings format_;
    BackgroundJob job_;
    std::vector<LoadedReport> merges_;
    std::optional<ReadHistory> read_;
};

} // namespace kp
