// The report's download: from where the build settings say (FTP, then HTTPS) into the local copy,
// which only a complete report replaces (at most kMaxReportSize bytes that read as a report).
// Blocks until it ends; the window runs it off the window thread.
#pragma once

#include "fetch/downloadsource.h"
#include "platform/clock.h"
#include "transfer/canceltoken.h"

#include <QString>

namespace kp {

// What the copy must be: a whole report (report/reportcheck.h) at `clock`'s now.
SinkRules reportRules(const Clock& clock);

// Tries the source's ways in order into `localFile`.
FetchOutcome downloadReport(const DownloadSource& source, const QString& localFile, const Clock& clock,
                            const CancelToken* cancel = nullptr);

} // namespace kp
