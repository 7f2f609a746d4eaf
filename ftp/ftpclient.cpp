/*
 * Runs the steps of one exchange over a single control connection, passing the first failure
 * straight back. connectToServer has to come first because it consumes the greeting, which would
 * otherwise be taken for the reply to "USER". The file itself arrives over a separate data
 * connection that retrieveInto sets up.
 */
#include "ftp/ftpclient.h"

namespace kp {

namespace {
// Preliminary replies ("120 Ready in a minute") taken before the greeting proper.
constexpr int kMaxPreliminaryGreetings = 4;
} // namespace

FtpClient::FtpClient(const FtpLimits& limits, const CancelToken* cancel)
    : limits_(limits), control_(limits, cancel)
{
}

FtpResult FtpClient::connectToServer(const QString& host, quint16 port)
{
    if (FtpResult opened = control_.open(host, port); !opened.ok())
        return opened;
    FtpReply greeting;
    // Reads at most five replies, four preliminary ones and the greeting; if the fifth is still
    // 1xx, the check for 220 below refuses it.
    for (int i = 0; i <= kMaxPreliminaryGreetings; ++i) {
        if (FtpResult read = control_.readReply(QStringLiteral("the greeting"), &greeting); !read.ok())
            return read;
        if (!greeting.isPreliminary())
            break;
    }
    if (greeting.code != 220)
        return FtpResult::failure(
            QStringLiteral("the server refused the connection: %1").arg(greeting.summary()));
    return FtpResult::success();
}

FtpResult FtpClient::login(const QByteArray& user, const QByteArray& password)
{
    FtpReply reply;
    if (FtpResult sent = control_.command("USER " + user, {230, 232, 331}, &reply); !sent.ok())
        return sent;
    // Only 230, 232 and 331 get this far, so any other code than 331 means logged in without a
    // password.
    if (reply.code != 331)
        return FtpResult::success();
    return control_.command("PASS " + password, {230});
}

FtpResult FtpClient::setAsciiType()
{
    return control_.command("TYPE A", {200});
}

FtpResult FtpClient::changeDirectory(const QByteArray& directory)
{
    return control_.command("CWD " + directory, {200, 250});
}

FtpResult FtpClient::retrieveFile(const QByteArray& remoteName, CheckedSink& sink)
{
    return retrieveInto(control_, limits_, remoteName, sink);
}

void FtpClient::close()
{
    control_.close();
}

} // namespace kp
