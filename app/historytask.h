// What the window asks of the history off its thread, in one go: the store opened (made, or a
// damaged file moved aside), the reports loaded since the last task merged (each in its own
// transaction; a merge may wait for another process's, at most kHistoryBusyTimeout), and then a
// longer range read back for the chart. Blocks until done; runs on a worker thread and opens its
// own store there (a store is used on the thread that made it).
#pragma once

#include "app/historyrange.h"
#include "app/reportload.h"
#include "app/shownhistory.h"
#include "platform/formatsettings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kp {

struct HistoryTask
{
    QString storePath;
    QDateTime now; // for the name of a file moved aside, and where "the last year" begins
    FormatSettings formatSettings;
    std::vector<LoadedReport> merges;  // in the order they were loaded
    std::optional<HistoryRange> read;  // a longer range to read, if any
};

struct HistoryTaskResult
{
    QString storeNotice;                // what the store's opening says (moved aside, no history); empty when it opened
    QStringList failures;               // merges or the read that failed, one line each for the notice
    std::optional<ShownHistory> shown;  // the range read, when one was asked and could be read
};

HistoryTaskResult runHistoryTask(const HistoryTask& task);

} // namespace kp
