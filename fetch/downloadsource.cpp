/*
 * Turns a source's settings into the list of ways that runFetchChain walks, and fills in the
 * settings of the built-in sources from the build constants. A way is added only where its host or
 * address is set, so a source with neither gives an empty list; the chain then makes no attempt
 * and its outcome is not ok().
 */
#include "fetch/downloadsource.h"

#include "fetch/buildsettings.h"

namespace kp {

namespace {

// Where the report lies on the FTP server.
const QString kReportDir = QStringLiteral("pub/latest/");
const QString kReportName = QStringLiteral("DGD.txt");

} // namespace

std::vector<FetchWay> fetchWays(const DownloadSource& source)
{
    std::vector<FetchWay> ways;
    if (!source.ftp.host.isEmpty()) {
        // The lambda holds its own copy of the settings, so the ways stay usable after `source` is
        // gone; sink and token are only borrowed for the call.
        ways.push_back(
            {QStringLiteral("FTP"), [ftp = source.ftp](CheckedSink& sink, const CancelToken* cancel) {
                 return fetchOverFtp(ftp, sink, cancel);
             }});
    }
    if (!source.https.url.isEmpty()) {
        ways.push_back(
            {QStringLiteral("HTTPS"), [https = source.https](CheckedSink& sink, const CancelToken* cancel) {
                 return fetchOverHttps(https, sink, cancel);
             }});
    }
    return ways;
}

DownloadSource builtInReportSource()
{
    DownloadSource source;
    source.ftp.host = QString::fromUtf8(kFtpHost);
    source.ftp.port = kFtpPort;
    source.ftp.password = kFtpPassword;
    source.ftp.remoteDir = kReportDir;
    source.ftp.remoteName = kReportName;
    source.https.url = QString::fromUtf8(kHttpsUrl);
    return source;
}

DownloadSource builtInForecastSource()
{
    DownloadSource source;
    source.https.url = QString::fromUtf8(kForecastUrl);
    return source;
}

DownloadSource builtInHistorySource()
{
    DownloadSource source;
    source.https.url = QString::fromUtf8(kHistoryUrl);
    // Replaces the 2 min default for the whole download only: the connect and stall limits stay,
    // so an answer that goes silent still ends after 60 s.
    source.https.overall = kRecordOverallLimit;
    return source;
}

DownloadSource builtInNowcastSource()
{
    DownloadSource source;
    source.https.url = QString::fromUtf8(kNowcastUrl);
    return source;
}

DownloadSource builtInSolarWindMagSource()
{
    DownloadSource source;
    source.https.url = QString::fromUtf8(kSolarWindMagUrl);
    return source;
}

DownloadSource builtInSolarWindPlasmaSource()
{
    DownloadSource source;
    source.https.url = QString::fromUtf8(kSolarWindPlasmaUrl);
    return source;
}

} // namespace kp
