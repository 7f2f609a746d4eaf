/*
 * Resolves a host name by handing the blocking getaddrinfo call to a detached thread while the
 * caller waits in short slices. Both sides share one Lookup through a shared_ptr, so it lives
 * until the later of them lets go. Its mutex guards the result, and the caller reads error and
 * ipv4 only once finished is true.
 */
#include "ftp/hostlookup.h"

#include "transfer/fetchlimits.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <condition_variable>
#include <optional>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace kp {

namespace {

// What the resolver thread hands back; shared, since the waiting side may leave first.
struct Lookup
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int error = 0; // getaddrinfo's result
    std::optional<quint32> ipv4;
};

void resolve(const std::shared_ptr<Lookup>& lookup, const QByteArray& name)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error = ::getaddrinfo(name.constData(), nullptr, &hints, &found);
    std::optional<quint32> ipv4;
    for (const addrinfo* a = found; error == 0 && a; a = a->ai_next) {
        if (a->ai_family == AF_INET) {
            ipv4 = ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
            break;
        }
    }
    if (found)
        ::freeaddrinfo(found);
    // Locked only after getaddrinfo returns, so the waiter can keep checking for a cancel
    // meanwhile.
    const std::lock_guard lock(lookup->mutex);
    lookup->error = error;
    lookup->ipv4 = ipv4;
    lookup->finished = true;
    lookup->done.notify_all();
}

FtpResult failed(const QString& host, const QString& why)
{
    return FtpResult::failure(QStringLiteral("could not resolve %1: %2").arg(host, why));
}

} // namespace

FtpResult lookupIPv4(const QString& host, std::chrono::milliseconds limit, const CancelToken* cancel,
                     QHostAddress* address)
{
    if (address->setAddress(host))
        return FtpResult::success();
    auto lookup = std::make_shared<Lookup>();
    try {
        // The thread gets its own copies of the pointer and the name, since it may outlive this
        // call.
        std::thread(resolve, lookup, host.toUtf8()).detach();
    } catch (const std::system_error& e) {
        return failed(host, QString::fromLocal8Bit(e.what()));
    }
    const QDeadlineTimer deadline(limit);
    std::unique_lock lock(lookup->mutex);
    while (!lookup->finished) {
        if (isCancelled(cancel))
            return failed(host, stopReason(cancel));
        if (deadline.hasExpired())
            return failed(host, QStringLiteral("no answer within %1").arg(formatLimit(limit)));
        // A cancel does not notify the condition, so no wait lasts longer than the check interval.
        const qint64 slice = std::clamp<qint64>(deadline.remainingTime(), 0, kCancelCheckInterval.count());
        lookup->done.wait_for(lock, std::chrono::milliseconds(slice));
    }
    // Tested first, because a failed lookup leaves ipv4 empty too.
    if (lookup->error != 0)
        return failed(host, QString::fromLocal8Bit(::gai_strerror(lookup->error)));
    if (!lookup->ipv4)
        return failed(host, QStringLiteral("it has no IPv4 address"));
    *address = QHostAddress(*lookup->ipv4);
    return FtpResult::success();
}

} // namespace kp
