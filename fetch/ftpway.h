// A file over FTP: one anonymous exchange (connect, log in, ASCII type, change directory,
// retrieve in active mode) into a checked sink. Blocks until the exchange ends, so it runs off
// the window thread; a cancel token ends it early.
#pragma once

#include "ftp/ftplimits.h"
#include "transfer/canceltoken.h"
#include "transfer/checkedsink.h"

#include <QByteArray>
#include <QString>

namespace kp {

// Where the file lies on an FTP server, and the exchange's waits.
struct FtpSource
{
    QString host;        // empty: there is no FTP way
    quint16 port = 21;
    QByteArray password; // the anonymous login's password; never logged or shown
    QString remoteDir;   // sent unchanged with "CWD"
    QString remoteName;  // retrieved with "RETR"
    FtpLimits limits;
};

// Runs the exchange into the open sink, within source.limits.overall in all; the caller commits
// it. The reason names the failed step and the server's reply, the system error or the limit
// reached ("... the download took longer than 2 min in all"); empty when the whole file came.
QString fetchOverFtp(const FtpSource& source, CheckedSink& sink, const CancelToken* cancel = nullptr);

} // namespace kp
