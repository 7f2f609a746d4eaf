// The report's download: from where the build settings say (FTP, then HTTPS) into the local copy,
// which only a complete report replaces (at most kMaxReportSize bytes that read as a report).
// Blocks until it ends; the window runs it off the window thread.
#pragma once

#include "fetch/canceltoken.h"
#include "fetch/downloadsource.h"
#include "ftp/ftplimits.h"
#include "platform/clock.h"

#include <QByteArray>
#include <QString>

namespace kp {

// What the copy must be: a whole report (report/reportcheck.h) at `clock`'s now.
SinkRules reportRules(const Clock& clock);

// Tries the source's ways in order into `localFile`.
FetchOutcome downloadReport(const DownloadSource& source, const QString& localFile, const Clock& clock,
                            const CancelToken* cancel = nullptr);

// What FetchFile did: success, or a short readable reason naming the failed step and the
// server's reply or the system error.
struct FetchResult
{
    bool ok = false;
    QString reason; // empty on success
};

// How FetchFile connects; the defaults are the build settings and the fixed limits.
struct FetchSettings
{
    quint16 port = builtInReportSource().ftp.port;
    QByteArray password = builtInReportSource().ftp.password;
    FtpLimits limits;
    const CancelToken* cancel = nullptr; // when given, it must outlive the call
    Clock clock = systemClock();
};

} // namespace kp

// The report over FTP alone: connects to `host`, logs in as "anonymous", selects ASCII type,
// changes to `remoteDir` (sent unchanged) and retrieves `remoteName` into `localName` (relative to
// the working directory). Never throws for a network failure. The local file is replaced only by
// a complete report: after a failure it is as it was before.
kp::FetchResult FetchFile(const QString& host, const QString& remoteDir, const QString& remoteName,
                          const QString& localName, const kp::FetchSettings& settings = kp::FetchSettings{});
