// Reading the local copy of the report as a load shows it: its bytes, what they yield, and why
// it could not be read or was read only in part. Never throws; the window turns a failure into
// its failure box, the command line into a line on standard error.
#pragma once

#include "platform/formatsettings.h"
#include "report/report.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kp {

struct LoadedReport
{
    bool read = false;               // the copy could be read and taken (it may still be cut short)
    QByteArray bytes;                // the copy's bytes, when read
    ReportContent content;           // the days up to the first refused date
    std::optional<QDateTime> issued; // its ":Issued:" line, read once here; none when it has none
    QString failure; // why the copy could not be read, or where its reading stopped; empty when whole

    bool whole() const { return read && failure.isEmpty(); }
};

// Reads and scans the copy at `now`, whose year places two-digit years. A copy issued more than a
// day after now (report/aheadofnow.h) is refused as a whole: not read, the reason in `failure`, the
// file left as it is.
LoadedReport readReportCopy(const QString& path, const FormatSettings& fs, const QDateTime& now);

// The bytes of a local copy (the report's, the forecast's) into `bytes`: true when it could be read,
// else false with the reason ("File not found", "File access denied", ...) in `failure`.
bool readCopyBytes(const QString& path, QByteArray& bytes, QString& failure);

} // namespace kp
