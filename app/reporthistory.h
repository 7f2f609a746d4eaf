// Every loaded report into the history: its values with their moments and texts as the report
// wrote them, issued when its ":Issued:" line says. The window and the command line call
// mergeReportIntoHistory after each load; the merge may wait for another process's merge (at most
// kHistoryBusyTimeout), so the window runs it off the window thread.
#pragma once

#include "app/reportload.h"
#include "store/historystore.h"

#include <QByteArrayView>
#include <optional>
#include <vector>

namespace kp {

// The report's points as history values (gaps included: the merge passes over them).
std::vector<HistoryValue> reportHistoryValues(const std::vector<KIndexPoint>& points);

// When the report was issued, UTC seconds: its ":Issued:" line, or when it has none the end of its
// newest value's interval (a report is written after its newest value). nullopt when it has
// neither.
std::optional<qint64> reportIssueSeconds(QByteArrayView bytes, const std::vector<KIndexPoint>& points);

// Merges what a load read (also a report read only in part: its days up to the refused one) in one
// transaction. A report without any value changes nothing and counts as merged.
MergeResult mergeReportIntoHistory(HistoryStore& store, const LoadedReport& loaded);

} // namespace kp
