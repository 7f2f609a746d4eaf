// Whether downloaded bytes are a report, checked before they replace the local copy: at most
// kMaxReportSize bytes, a marker line (containing "#  Date") and after it at least one data line
// whose year, month and day words make a valid date by the report reader's rules.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace kp {

// Largest report taken; a real one is about 4 KB.
inline constexpr qsizetype kMaxReportSize = 1024 * 1024;

// The empty text when `bytes` are a report; otherwise the reason, "the server sent something
// that is not a report: <its first words, cut>".
QString checkReport(const QByteArray& bytes, int currentYear = QDate::currentDate().year());

} // namespace kp
