/*
 * Runs the fetch chain on a source that has an FTP way at most, and flattens its outcome into one
 * flag and one reason.
 */
#include "fetch/fetchfile.h"

#include "fetch/fetchchain.h"

namespace kp {

FetchResult fetchFileOverFtp(const QString& host, const QString& remoteDir, const QString& remoteName,
                             const QString& localName, const FetchSettings& settings, const SinkRules& rules)
{
    DownloadSource source;
    source.ftp.host = host;
    source.ftp.port = settings.port;
    source.ftp.password = settings.password;
    source.ftp.remoteDir = remoteDir;
    source.ftp.remoteName = remoteName;
    source.ftp.limits = settings.limits;
    const FetchOutcome outcome = runFetchChain(fetchWays(source), localName, rules, settings.cancel);
    // Only an empty `host` leads here, as the chain tries its first way even when already
    // cancelled. https.url stays empty, so otherwise front() is the single attempt.
    if (outcome.attempts.empty())
        return {false, QStringLiteral("no FTP server to download from")};
    return {outcome.ok(), outcome.attempts.front().reason};
}

} // namespace kp
