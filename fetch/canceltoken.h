// A request to stop a running exchange early, e.g. because its window is closing. Any thread may
// set it; the exchange's blocking waits run in short slices and look at it between them, so the
// exchange ends within about one slice of the request.
#pragma once

#include <QString>
#include <atomic>
#include <chrono>

namespace kp {

// Longest single blocking wait between two looks at the cancel request.
inline constexpr std::chrono::milliseconds kCancelCheckInterval{50};

class CancelToken
{
public:
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> cancelled_{false};
};

// True when `token` is given and has been cancelled.
inline bool isCancelled(const CancelToken* token)
{
    return token && token->isCancelled();
}

// The reason an exchange gives when it stopped on request.
inline QString cancelledReason()
{
    return QStringLiteral("the download was cancelled");
}

} // namespace kp
