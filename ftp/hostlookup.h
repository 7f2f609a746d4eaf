// The host name lookup of an FTP exchange: the first IPv4 address of a name, within a time limit
// and cancellable. The system resolver blocks until it gives up (tens of seconds when no name
// server answers), so it runs on a thread of its own; a cancelled or timed-out lookup returns at
// once and leaves that thread to end by itself, its result dropped.
#pragma once

#include "ftp/ftpresult.h"
#include "transfer/canceltoken.h"

#include <QHostAddress>
#include <QString>
#include <chrono>

namespace kp {

// Sets `address` to `host`'s first IPv4 address. A literal IPv4 address is taken as it is.
// Reasons: "could not resolve <host>: <resolver error | it has no IPv4 address | no answer
// within <limit> | the download was cancelled>".
FtpResult lookupIPv4(const QString& host, std::chrono::milliseconds limit, const CancelToken* cancel,
                     QHostAddress* address);

} // namespace kp
