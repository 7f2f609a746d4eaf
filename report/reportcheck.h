// Whether downloaded bytes are a report, checked before they replace the local copy: at most
// kMaxReportSize bytes, a marker line (containing "#  Date"), and after it a first data line
// whose date the report reader takes (the reader's own line and field rules).
#pragma once

#include <QByteArray>
#include <QString>

namespace kp {

// Largest report taken; a real one is about 4 KB.
inline constexpr qsizetype kMaxReportSize = 1024 * 1024;

// The empty text when `bytes` are a report; otherwise the reason, "the server sent something
// that is not a report: <its first words, cut>".
// `currentYear` (the clock's) places two-digit years, as for the reader.
QString checkReport(const QByteArray& bytes, int currentYear);

} // namespace kp
