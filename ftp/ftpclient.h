// An FTP client for one exchange (RFC 959): connect and read the greeting, log in, choose ASCII
// type, change directory, retrieve one file in active mode, close without "QUIT". Each operation
// returns its outcome with a readable reason; after a failed one the caller stops and closes.
// Blocking calls only, IPv4 only, so it runs on whatever thread owns it; another thread may end
// the exchange early through the cancel token.
#pragma once

#include "ftp/ftpcontrolconnection.h"
#include "ftp/ftplimits.h"
#include "ftp/ftpresult.h"
#include "ftp/ftpretrieval.h"
#include "transfer/canceltoken.h"

#include <QByteArray>
#include <QString>

namespace kp {

class FtpClient
{
public:
    // `cancel`, when given, must outlive the client.
    explicit FtpClient(const FtpLimits& limits = {}, const CancelToken* cancel = nullptr);

    // Connects and takes the greeting: preliminary 1xx replies, then 220.
    FtpResult connectToServer(const QString& host, quint16 port);
    // "USER": 230/232 is logged in; 331 asks for "PASS", which must get 230 (332, an account,
    // is not supported).
    FtpResult login(const QByteArray& user, const QByteArray& password);
    // "TYPE A": 200.
    FtpResult setAsciiType();
    // "CWD" with the directory unchanged: 200 or 250.
    FtpResult changeDirectory(const QByteArray& directory);
    // Retrieves `remoteName` into the open sink (see ftpretrieval.h); the caller commits it.
    FtpResult retrieveFile(const QByteArray& remoteName, CheckedSink& sink);
    // Closes the control connection without "QUIT".
    void close();

private:
    FtpLimits limits_;
    FtpControlConnection control_;
};

} // namespace kp
