// Limits of an FTP exchange: its waits, and the time the whole exchange may take. The defaults are
// the client's fixed limits; tests pass smaller ones. The size of the file taken is the sink's
// (transfer/checkedsink.h).
#pragma once

#include "transfer/fetchlimits.h"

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
// Longest the whole exchange may take, from the host name's lookup to the final reply, however
// the server paces it (each step's own limit is re-armed by every byte or reply).
inline constexpr std::chrono::milliseconds kFtpOverallLimit = 2min;

struct FtpLimits
{
    std::chrono::milliseconds reply = kFtpReplyLimit;
    std::chrono::milliseconds dataConnection = kFtpDataConnectionLimit;
    std::chrono::milliseconds connect = kFtpConnectLimit;
    std::chrono::milliseconds stall = kFtpStallLimit;
    std::chrono::milliseconds overall = kFtpOverallLimit;
};

} // namespace kp
