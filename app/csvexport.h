// The values as CSV for scripts: one row per interval, "time_utc,kp" (and ",kind" when asked),
// moments in ISO 8601 UTC with a Z, each value as its source wrote it, an empty field for a gap.
// Rows come from any source as (moment, value text, kind) and are written ordered by time, then
// by kind within a moment.
#pragma once

#include "report/report.h"
#include "store/historyvalue.h"

#include <QDateTime>
#include <QString>
#include <QTextStream>
#include <vector>

namespace kp {

struct CsvRow
{
    QDateTime moment; // the interval's start
    QString value;    // as the source wrote it; empty for a gap
    QString kind;     // where the row comes from, e.g. "report"
};

// Which columns are written.
enum class CsvColumns { TimeAndValue, TimeValueAndKind };

// The report's points as rows of kind "report" (store/sourcekinds.h), gaps included.
std::vector<CsvRow> reportRows(const std::vector<KIndexPoint>& points);

// The forecast points shown after the report (app/forecastpoints.h, shownForecast) as rows of kind
// "forecast", each value as the forecast wrote it, gaps (where the report has measured) included.
std::vector<CsvRow> forecastRows(const std::vector<KIndexPoint>& points);

// The stored values of history columns (read with their texts) as rows, their kinds "report", "record" or
// "record-preliminary" (store/sourcekinds.h); the gaps between them are left out.
std::vector<CsvRow> historyRows(const HistoryColumns& columns);

// Writes the header and the rows, sorted by moment and then kind, each line ended by "\n".
void writeCsv(QTextStream& out, std::vector<CsvRow> rows, CsvColumns columns = CsvColumns::TimeAndValue);

} // namespace kp
