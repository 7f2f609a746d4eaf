// FetchFile: the report over FTP alone, into a local copy that only a complete report replaces.
#pragma once

#include "fetch/fetchfile.h"

#include <QString>

// Connects to `host`, logs in as "anonymous", selects ASCII type, changes to `remoteDir` (sent
// unchanged) and retrieves `remoteName` into `localName` (relative to the working directory).
// Never throws for a network failure. The local file is replaced only by a complete report
// (app/reportdownload.h's reportRules at settings.clock's now): after a failure it is as it was
// before.
kp::FetchResult FetchFile(const QString& host, const QString& remoteDir, const QString& remoteName,
                          const QString& localName, const kp::FetchSettings& settings = kp::FetchSettings{});
