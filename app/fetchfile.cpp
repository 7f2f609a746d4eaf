/*
 * Passes the call on to kp::fetchFileOverFtp, adding the report's rules built on the clock of the
 * same settings.
 */
#include "app/fetchfile.h"

#include "app/reportdownload.h"

kp::FetchResult FetchFile(const QString& host, const QString& remoteDir, const QString& remoteName,
                          const QString& localName, const kp::FetchSettings& settings)
{
    return kp::fetchFileOverFtp(host, remoteDir, remoteName, localName, settings,
                                kp::reportRules(settings.clock));
}
