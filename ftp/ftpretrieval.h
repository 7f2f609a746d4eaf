// Retrieval of one file in active mode over an open, logged-in control connection. The bytes go
// to a temporary file beside the target, which replaces the target only after the server's
// accepted final reply: after any failure an earlier copy is unchanged and an absent file stays
// absent. The transfer always starts at the first byte; nothing is appended.
#pragma once

#include "ftp/ftpcontrolconnection.h"
#include "ftp/ftplimits.h"
#include "ftp/ftpresult.h"

#include <QByteArray>
#include <QString>

namespace kp {

// Steps: temporary file, listen, "PORT", "RETR" (125/150/154), the data connection (from the
// control connection's peer only), the bytes until the server closes it (each gap at most the
// stall limit), the final reply (226/225/250), the replacement of the target.
FtpResult retrieveToFile(FtpControlConnection& control, const FtpLimits& limits, const QByteArray& remoteName,
                         const QString& localPath);

} // namespace kp
