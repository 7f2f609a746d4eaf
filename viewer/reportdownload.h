// What one press downloads: the report over FTP (FetchFile) and, when that fails and an HTTPS
// address is set, the same report over HTTPS. Blocks until it ends; run it off the window thread.
#pragma once

#include "ftp/canceltoken.h"
#include "viewer/fetchfile.h"
#include "viewer/httpsfetch.h"

#include <QString>

namespace kp {

struct ReportSource
{
    QString host;        // the FTP server
    QString remoteDir;   // sent unchanged with "CWD"
    QString remoteName;  // retrieved with "RETR"
    QString localFile;   // the local copy, replaced only by a report
    FetchSettings fetch; // FTP port, password and limits
    HttpsSettings https; // the HTTPS address (empty: no HTTPS download), extra CAs, limits
};

struct DownloadOutcome
{
    bool ok = false;
    bool overHttps = false; // the report came over HTTPS after the FTP exchange failed
    QString ftpReason;      // why the FTP exchange failed; empty when it did not
    QString httpsReason;    // why the HTTPS download failed; empty when it did not or was not tried
    bool cancelled = false; // stopped on request
};

DownloadOutcome downloadReport(const ReportSource& source, const CancelToken* cancel = nullptr);

} // namespace kp
