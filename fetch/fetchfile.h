// One file over FTP alone, without the chain's other ways: the settings of that one exchange (the
// port, the password, the waits, a cancel token, the clock the content check reads now from) and
// what it did. FetchFile (app/fetchfile.h) takes the report this way.
#pragma once

#include "fetch/downloadsource.h"
#include "ftp/ftplimits.h"
#include "platform/clock.h"
#include "transfer/canceltoken.h"
#include "transfer/checkedsink.h"

#include <QByteArray>
#include <QString>

namespace kp {

// What the exchange did: success, or a short readable reason naming the failed step and the
// server's reply or the system error.
struct FetchResult
{
    bool ok = false;
    QString reason; // empty on success
};

// How the exchange connects; the defaults are the build settings and the fixed limits.
struct FetchSettings
{
    quint16 port = builtInReportSource().ftp.port;
    QByteArray password = builtInReportSource().ftp.password;
    FtpLimits limits;
    const CancelToken* cancel = nullptr; // when given, it must outlive the call
    Clock clock = systemClock();
};

// Connects to `host`, logs in as "anonymous", selects ASCII type, changes to `remoteDir` (sent
// unchanged) and retrieves `remoteName` into `localName` through a checked sink under `rules`.
// Never throws for a network failure; after a failure the local file is as it was before.
FetchResult fetchFileOverFtp(const QString& host, const QString& remoteDir, const QString& remoteName,
                             const QString& localName, const FetchSettings& settings, const SinkRules& rules);

} // namespace kp
