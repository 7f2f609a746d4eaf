// A longer range as the window shows it: the stored values of the range by column (without
// their texts: the export reads them from the store when asked), and whether values of GFZ
// Potsdam's record are among them (then the summary line gives the record's credit). The points'
// labels are made only when one is read, by historyLabel of the column's moment
// ("dd.mm.yyyy hh:nn", UTC: two-digit years would repeat across the record). Plain data, made off
// the window thread.
#pragma once

#include "app/historyrange.h"
#include "platform/formatsettings.h"
#include "store/historystore.h"
#include "store/historyvalue.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kp {

struct ShownHistory
{
    HistoryRange range = HistoryRange::All;
    HistoryColumns columns;   // every three-hour mark of the range's stored values; gaps NaN
    bool recordShown = false; // a value from the definitive or the preliminary record is shown
    // What the whole history holds, read only when the range has no value (none when it is empty).
    std::optional<HistorySpan> held;
};

ShownHistory shownHistory(HistoryRange range, HistoryColumns columns);

// The point label of a stored moment (UTC seconds): "dd.mm.yyyy hh:nn" in UTC, the colon being the
// locale's time separator.
QString historyLabel(qint64 moment, const FormatSettings& fs);

// The point labels of the shown columns as a function of the column's index, each made when it is
// asked for (a chart series given whole takes it: chart/series.h): historyLabel of the column's
// moment. It holds the first moment and `fs`, not the columns.
std::function<QString(int index)> shownHistoryLabels(const ShownHistory& shown, const FormatSettings& fs);

// What the summary line says about the history on the chart: the record's credit when its values
// are shown; for a range without a value, what the history holds and up to when, or that nothing
// is stored yet; or nothing.
QString shownHistoryText(const ShownHistory& shown);

// What the summary line says while a longer range is being read.
QString readingHistoryText();

} // namespace kp
