// Limits of an FTP exchange: its waits and the size of the file it takes. The defaults are the
// client's fixed limits; tests pass smaller ones.
#pragma once

#include <QString>
#include <chrono>

namespace kp {

using namespace std::chrono_literals;

// Longest wait for each reply on the control connection.
inline constexpr std::chrono::milliseconds kFtpReplyLimit = 60s;
// Longest wait for the server to open the data connection after accepting "RETR".
inline constexpr std::chrono::milliseconds kFtpDataConnectionLimit = 10s;
// Longest wait for the control connection to be established.
inline constexpr std::chrono::milliseconds kFtpConnectLimit = 30s;
// Longest time a data transfer may go without a single byte arriving.
inline constexpr std::chrono::milliseconds kFtpStallLimit = 60s;
// Largest file a retrieval takes; a larger transfer fails (and a transfer that never ends stops).
inline constexpr qint64 kFtpMaxFileSize = 1024 * 1024;

struct FtpLimits
{
    std::chrono::milliseconds reply = kFtpReplyLimit;
    std::chrono::milliseconds dataConnection = kFtpDataConnectionLimit;
    std::chrono::milliseconds connect = kFtpConnectLimit;
    std::chrono::milliseconds stall = kFtpStallLimit;
    qint64 maxFileSize = kFtpMaxFileSize;
};

// A limit as a reason shows it: "60 s", or "250 ms" when it is not whole seconds.
inline QString formatLimit(std::chrono::milliseconds limit)
{
    if (limit.count() % 1000 == 0)
        return QStringLiteral("%1 s").arg(limit.count() / 1000);
    return QStringLiteral("%1 ms").arg(limit.count());
}

// A size as a reason shows it: "1 MiB" when it is whole mebibytes, else "1000 bytes".
inline QString formatSize(qint64 bytes)
{
    constexpr qint64 kMiB = 1024 * 1024;
    if (bytes > 0 && bytes % kMiB == 0)
        return QStringLiteral("%1 MiB").arg(bytes / kMiB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace kp
