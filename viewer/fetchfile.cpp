/*
 * Fetches one report over FTP in a single blocking call. FetchFile caps the size limit, makes a
 * client for this call alone and hands it to runExchange, whose steps each need the one before.
 * The first failing step's result becomes the FetchResult, so its reason names what went wrong.
 */
#include "viewer/fetchfile.h"

#include "ftp/ftpclient.h"
#include "viewer/reportcheck.h"

#include <algorithm>

namespace {

// The anonymous login's user name.
constexpr char kAnonymousUser[] = "anonymous";

// The exchange's steps in order; the first failure ends it.
kp::FtpResult runExchange(kp::FtpClient& client, const QString& host, const QString& remoteDir,
                          const QString& remoteName, const QString& localName,
                          const kp::FetchSettings& settings)
{
    if (kp::FtpResult r = client.connectToServer(host, settings.port); !r.ok())
        return r;
    if (kp::FtpResult r = client.login(kAnonymousUser, settings.password); !r.ok())
        return r;
    if (kp::FtpResult r = client.setAsciiType(); !r.ok())
        return r;
    if (kp::FtpResult r = client.changeDirectory(remoteDir.toUtf8()); !r.ok())
        return r;
    // checkReport goes along as a callback, so the client can judge the content it received before
    // the local file is replaced.
    return client.retrieveFile(remoteName.toUtf8(), localName,
                               [](const QByteArray& content) { return kp::checkReport(content); });
}

} // namespace

kp::FetchResult FetchFile(const QString& host, const QString& remoteDir, const QString& remoteName,
                          const QString& localName, const kp::FetchSettings& settings)
{
    kp::FtpLimits limits = settings.limits;
    // Callers can lower the limit but not raise it above kMaxReportSize.
    limits.maxFileSize = std::min<qint64>(limits.maxFileSize, kp::kMaxReportSize);
    kp::FtpClient client(limits, settings.cancel);
    const kp::FtpResult outcome = runExchange(client, host, remoteDir, remoteName, localName, settings);
    // Reached after success and failure alike; the outcome is already held, so closing cannot
    // change it.
    client.close();
    return {outcome.ok(), outcome.reason()};
}
