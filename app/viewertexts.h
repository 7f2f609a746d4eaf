// What the model says in words, for the window and the command line alike: the summary (with the
// forecast, the watch, the alerts no service took and the history's line), the notice as one text
// and one style, and the rows of the range drawn for the CSV export.
#pragma once

#include "app/csvexport.h"
#include "app/summary.h"
#include "app/viewermodel.h"

#include <QString>
#include <optional>
#include <vector>

namespace kp {

// The summary of the report shown with everything that comes with it; nullopt before any report
// (the window then says what the button does).
std::optional<Summary> summaryOf(const ViewerModel& model);

// Adds the now part (its line, and the early alert no service took) to a summary; before any
// report the window shows it below its idle text.
void addNowPart(Summary& summary, const ViewerModel& model);

// What the summary says about the history: the record's credit when its values are shown, that
// nothing is stored for the range, that it is being read, or nothing in the report's view.
QString historyLine(const ViewerModel& model);

// The notice above the day list: the download's text, then each line added since; the style is
// the strongest of them (a failure stands out over a quiet note). Empty text: no notice.
Notice noticeOf(const ViewerModel& model);

// The values of the report's view as CSV rows: the report's with the forecast shown after them.
// Empty when there are none, and in a longer range: its rows are its stored values with their
// texts as the sources wrote them, which the chart's read leaves out; historyRows of the store
// read with texts over drawnHistorySpan gives them.
std::vector<CsvRow> csvRows(const ViewerModel& model);

// The moments of the longer range drawn, from <= moment < to (its first column to one step past
// its last); nullopt in the report's view or when it has no columns.
std::optional<HistorySpanAsked> drawnHistorySpan(const ViewerModel& model);

} // namespace kp
