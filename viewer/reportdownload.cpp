/*
 * Tries FTP first and HTTPS only after a failure that was not a cancel, giving both the same local
 * file and recording the reason each one reports.
 */
#include "viewer/reportdownload.h"

namespace kp {

DownloadOutcome downloadReport(const ReportSource& source, const CancelToken* cancel)
{
    DownloadOutcome outcome;
    FetchSettings fetch = source.fetch;
    // The settings are copied because source is const; cancel replaces any token in them, also
    // when it is null.
    fetch.cancel = cancel;
    const FetchResult ftp =
        FetchFile(source.host, source.remoteDir, source.remoteName, source.localFile, fetch);
    if (ftp.ok) {
        outcome.ok = true;
        return outcome;
    }
    outcome.ftpReason = ftp.reason;
    if (isCancelled(cancel)) {
        outcome.cancelled = true;
        return outcome;
    }
    if (source.https.url.isEmpty())
        return outcome;
    const FetchResult https = fetchOverHttps(source.https, source.localFile, cancel);
    outcome.ok = https.ok;
    outcome.overHttps = https.ok;
    outcome.httpsReason = https.reason;
    outcome.cancelled = isCancelled(cancel);
    return outcome;
}

} // namespace kp
