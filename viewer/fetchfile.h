// The report download: FetchFile copies one file from an FTP server into a local file, logging in
// anonymously, and says whether it worked. It never throws for a network failure and blocks until
// the exchange ends, so the window runs it off the window thread; a cancel token ends it early.
// Only a report replaces the local file (see reportcheck.h).
#pragma once

#include "ftp/canceltoken.h"
#include "ftp/ftplimits.h"
#include "viewer/ftpsettings.h"

#include <QByteArray>
#include <QString>

namespace kp {

// What FetchFile did: success, or a short readable reason naming the failed step and the
// server's reply or the system error.
struct FetchResult
{
    bool ok = false;
    QString reason; // empty on success
};

// Where and how FetchFile connects; the defaults are the build settings and the fixed limits.
struct FetchSettings
{
    quint16 port = kFtpPort;
    QByteArray password = kFtpPassword;
    FtpLimits limits;
    const CancelToken* cancel = nullptr; // when given, it must outlive the call
};

} // namespace kp

// Connects to `host`, logs in as "anonymous", selects ASCII type, changes to `remoteDir` (sent
// unchanged) and retrieves `remoteName` into `localName` (relative to the working directory).
// The local file is replaced only by a complete report: after a failure it is as it was before.
kp::FetchResult FetchFile(const QString& host, const QString& remoteDir, const QString& remoteName,
                          const QString& localName, const kp::FetchSettings& settings = kp::FetchSettings{});
