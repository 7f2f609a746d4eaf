// Every loaded report into the history: its values with their moments and texts as the report
// wrote them, issued when its ":Issued:" line says. Only a report that would replace the copy
// (report/reportcheck.h, at the store's now) brings values: one cut short, damaged or dated ahead
// of now brings none, also when the reader read its first days. The store passes over values
// after now. The window and the command line call mergeReportIntoHistory after each load; the
// merge may wait for another process's merge (at most kHistoryBusyTimeout), so the window runs it
// off the window thread.
#pragma once

#include "app/reportload.h"
#include "store/historystore.h"

#include <vector>

namespace kp {

// The report's points as history values (gaps included: the merge passes over them).
std::vector<HistoryValue> reportHistoryValues(const std::vector<KIndexPoint>& points);

// Merges what a load read in one transaction. A report that is not whole, or holds no value,
// changes nothing and counts as merged (the load says why a report is not shown whole).
MergeResult mergeReportIntoHistory(HistoryStore& store, const LoadedReport& loaded);

} // namespace kp
