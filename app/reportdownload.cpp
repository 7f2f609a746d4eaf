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
