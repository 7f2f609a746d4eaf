// Whether downloaded bytes are a whole report, checked before they replace the local copy (and
// before a report's values go into the history): whole in the layout NOAA publishes, so that a
// body cut short or damaged never replaces a whole one. The rules, the reader's own line and
// field rules among them:
//   - at most kMaxReportSize bytes;
//   - a marker line (containing "#  Date") and after it a first data line whose date the reader
//     takes (else it is no report at all);
//   - an issue time (its ":Issued:" line) no more than a day after now (report/aheadofnow.h);
//   - every data line dated, of the layout's 30 fields, its eight planetary K values each written
//     as NOAA writes one ("2.33", "2") or as its mark of a missing one ("-1.00", "-1");
//   - the days consecutive, and the last data line ended by a line end (a cut body ends in the
//     middle of one);
//   - the last day the day, or the day before for a report issued before the issue day's
//     first interval ended (03:00 UTC), when the day can have no value yet.
// What the check accepts, the reader reads whole.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace kp {

// Largest report taken; a real one is about 4 KB.
inline constexpr qsizetype kMaxReportSize = 1024 * 1024;

// The empty text when `bytes` are a whole report at `now` (which also places two-digit years, as
// for the reader); otherwise the reason: "the server sent something that is not a report: <its
// first words, cut>", "line 42 of the report is cut or damaged: it has 29 fields, not 30", ...
QString checkReport(const QByteArray& bytes, const QDateTime& now);

} // namespace kp
