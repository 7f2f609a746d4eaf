// A request to stop a running exchange early, e.g. because its window is closing. Any thread may
// set it; the exchange's blocking waits run in short slices and look at it between them, so the
// exchange ends within about one slice of the request.
//
// A token may also stand for one part of a longer exchange (one way of a download): it is then
// cancelled with the token of the whole, and by itself once the part's overall limit has passed,
// whatever the server does, so a server that keeps sending a byte now and then cannot hold the
// part forever. Its reason says which of the two stopped it.
#pragma once

#include "transfer/fetchlimits.h"

#include <QDeadlineTimer>
#include <QString>
#include <atomic>
#include <chrono>

namespace kp {

// Longest single blocking wait between two looks at the cancel request.
inline constexpr std::chrono::milliseconds kCancelCheckInterval{50};

// The reason an exchange gives when it stopped on request.
inline QString cancelledReason()
{
    return QStringLiteral("the download was cancelled");
}

// The reason an exchange gives when it ran past its overall limit: "the download took longer
// than 2 min in all".
inline QString overallLimitReason(std::chrono::milliseconds limit)
{
    return QStringLiteral("the download took longer than %1 in all").arg(formatOverallLimit(limit));
}

class CancelToken
{
public:
    CancelToken() = default;
    // A part of the exchange `whole` stands for (nullptr: of none), cancelled with it, and by
    // itself once `limit` has passed from now. `whole`, when given, must outlive this token.
    CancelToken(const CancelToken* whole, std::chrono::milliseconds limit)
        : whole_(whole), limit_(limit), deadline_(limit, Qt::PreciseTimer)
    {
    }
    CancelToken(const CancelToken&) = delete;
    CancelToken& operator=(const CancelToken&) = delete;

    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    // Whether the exchange must stop: on request, with the whole, or past the limit.
    bool isCancelled() const
    {
        return cancelled_.load(std::memory_order_relaxed) || (whole_ && whole_->isCancelled()) ||
               deadline_.hasExpired();
    }
    // Why it must stop, in that order.
    QString reason() const
    {
        if (cancelled_.load(std::memory_order_relaxed))
            return cancelledReason();
        if (whole_ && whole_->isCancelled())
            return whole_->reason();
        return deadline_.hasExpired() ? overallLimitReason(limit_) : cancelledReason();
    }

private:
    std::atomic<bool> cancelled_{false};
    const CancelToken* whole_ = nullptr;
    std::chrono::milliseconds limit_{0};
    QDeadlineTimer deadline_{QDeadlineTimer::Forever};
};

// True when `token` is given and has been cancelled.
inline bool isCancelled(const CancelToken* token)
{
    return token && token->isCancelled();
}

// Why an exchange stopped at a cancelled `token`.
inline QString stopReason(const CancelToken* token)
{
    return token ? token->reason() : cancelledReason();
}

} // namespace kp
