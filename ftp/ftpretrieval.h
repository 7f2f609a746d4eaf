// Retrieval of one file in active mode over an open, logged-in control connection. The bytes go
// to a temporary file beside the target, which replaces the target only after the server's
// accepted final reply and only when the content passes the caller's check: after any failure an
// earlier copy is unchanged and an absent file stays absent. The transfer always starts at the
// first byte; nothing is appended. A transfer larger than the size limit fails.
#pragma once

#include "ftp/ftpcontrolconnection.h"
#include "ftp/ftplimits.h"
#include "ftp/ftpresult.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace kp {

// Looks at a complete transfer before it replaces the target: an empty text accepts it,
// anything else is the reason it is refused.
using FtpContentCheck = std::function<QString(const QByteArray& content)>;

// Steps: temporary file, listen, "PORT", "RETR" (125/150/154), the data connection (from the
// control connection's peer only), the bytes until the server closes it (each gap at most the
// stall limit, all of them at most the size limit), the final reply (226/225/250), the content
// check, the replacement of the target. The control connection's cancel request ends any wait.
FtpResult retrieveToFile(FtpControlConnection& control, const FtpLimits& limits, const QByteArray& remoteName,
                         const QString& localPath, const FtpContentCheck& check = {});

} // namespace kp
