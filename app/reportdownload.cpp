#include "app/reportdownload.h"

#include "report/reportcheck.h"

namespace kp {

SinkRules reportRules(const Clock& clock)
{
    // Now is read here, on the caller's thread, as the download starts.
    const QDateTime now = clock();
    return {kMaxReportSize, [now](const QByteArray& content) { return checkReport(content, now); }};
}

FetchOutcome downloadReport(const DownloadSource& source, const QString& localFile, const Clock& clock,
                            const CancelToken* cancel)
{
    return runFetchChain(fetchWays(source), localFile, reportRules(clock), cancel);
}

} // namespace kp

kp::FetchResult FetchFile(const QString& host, const QString& remoteDir, const QString& remoteName,
                          const QString& localName, const kp::FetchSettings& settings)
{
    kp::DownloadSource source;
    source.ftp.host = host;
    source.ftp.port = settings.port;
    source.ftp.password = settings.password;
    source.ftp.remoteDir = remoteDir;
    source.ftp.remoteName = remoteName;
    source.ftp.limits = settings.limits;
    const kp::FetchOutcome outcome = kp::downloadReport(source, localName, settings.clock, settings.cancel);
    if (outcome.attempts.empty())
        return {false, QStringLiteral("no FTP server to download from")};
    return {outcome.ok(), outcome.attempts.front().reason};
}
