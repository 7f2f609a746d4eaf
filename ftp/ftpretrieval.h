// Retrieval of one file in active mode over an open, logged-in control connection. The bytes go
// into the caller's checked sink (which holds the size cap); the retrieval succeeds only after the
// server's accepted final reply, and the caller then commits the sink. The transfer always starts
// at the first byte; nothing is appended. A transfer larger than the sink's cap fails.
#pragma once

#include "ftp/ftpcontrolconnection.h"
#include "ftp/ftplimits.h"
#include "ftp/ftpresult.h"
#include "transfer/checkedsink.h"

#include <QByteArray>

namespace kp {

// Steps: listen, "PORT", "RETR" (125/150/154), the data connection (from the control
// connection's peer only), the bytes until the server closes it (each gap at most the stall
// limit, all of them within the sink's cap), the final reply (226/225/250). The sink must be
// open. The control connection's cancel request ends any wait.
FtpResult retrieveInto(FtpControlConnection& control, const FtpLimits& limits, const QByteArray& remoteName,
                       CheckedSink& sink);

} // namespace kp
