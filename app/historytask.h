// What the window asks of the history off its thread, in one go: the reports loaded since the
// last task merged (each in its own transaction; a merge may wait for another process's, at most
// kHistoryBusyTimeout), and then a longer range read back for the chart. Blocks until done; runs on
// the history's worker thread (app/historyworker.h), with the store that thread opened.
#pragma once

#include "app/historyrange.h"
#include "app/reportload.h"
#include "app/shownhistory.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kp {

class HistoryStore;

struct HistoryTask
{
    QString storePath;
    QDateTime now;                    // for the name of a file moved aside, and where "the last year" begins
    std::vector<LoadedReport> merges; // in the order they were loaded
    std::optional<HistoryRange> read; // a longer range to read, if any
};

struct HistoryTaskResult
{
    QString storeNotice;  // what the store's opening says (moved aside, no history); empty when it opened
    QStringList failures; // merges or the read that failed, one line each for the notice
    std::optional<ShownHistory> shown; // the range read, when one was asked and could be read
};

// Runs the task's merges and read on `store`, which is open; the store's notice is the caller's.
HistoryTaskResult runHistoryTask(HistoryStore& store, const HistoryTask& task);

} // namespace kp
