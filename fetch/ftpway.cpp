#include "fetch/ftpway.h"

#include "ftp/ftpclient.h"

namespace kp {

namespace {

// The anonymous login's user name.
constexpr char kAnonymousUser[] = "anonymous";

// The exchange's steps in order; the first failure ends it.
FtpResult runExchange(FtpClient& client, const FtpSource& source, CheckedSink& sink)
{
    if (FtpResult r = client.connectToServer(source.host, source.port); !r.ok())
        return r;
    if (FtpResult r = client.login(kAnonymousUser, source.password); !r.ok())
        return r;
    if (FtpResult r = client.setAsciiType(); !r.ok())
        return r;
    if (FtpResult r = client.changeDirectory(source.remoteDir.toUtf8()); !r.ok())
        return r;
    return client.retrieveFile(source.remoteName.toUtf8(), sink);
}

} // namespace

QString fetchOverFtp(const FtpSource& source, CheckedSink& sink, const CancelToken* cancel)
{
    // Every wait of the exchange looks at this token: it stops with `cancel`, and on its own once
    // the exchange has taken its overall limit.
    const CancelToken exchange(cancel, source.limits.overall);
    FtpClient client(source.limits, &exchange);
    const FtpResult outcome = runExchange(client, source, sink);
    client.close();
    return outcome.reason();
}

} // namespace kp
