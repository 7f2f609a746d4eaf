/*
 * Takes a raw socket through connect, poll and SO_ERROR, and gives it to the caller's QTcpSocket
 * only once the connection stands. Until then a local guard owns the descriptor, so every early
 * return closes it.
 */
#include "ftp/ftpconnect.h"

#include "ftp/ftplimits.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace kp {

namespace {

// Closes the descriptor unless it was handed on.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time, perhaps after the system has reused
    // its number.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

FtpResult failed(const QString& where, const QString& error)
{
    return FtpResult::failure(QStringLiteral("could not connect to %1: %2").arg(where, error));
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

FtpResult connectWithin(QTcpSocket& socket, const QHostAddress& address, quint16 port,
                        std::chrono::milliseconds limit, const CancelToken* cancel, const QString& where)
{
    // Non-blocking, so that connect returns at once with EINPROGRESS and the waiting is done in
    // the loop below.
    Descriptor fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0)
        return failed(where, systemError(errno));
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(address.toIPv4Address());
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        if (errno != EINPROGRESS)
            return failed(where, systemError(errno));
        const QDeadlineTimer deadline(limit);
        while (true) {
            if (isCancelled(cancel))
                return failed(where, stopReason(cancel));
            if (deadline.hasExpired())
                return failed(where, QStringLiteral("no answer within %1").arg(formatLimit(limit)));
            // Short slices let a cancel be noticed long before the limit. The floor of 0 below
            // matters because poll takes a negative timeout as wait forever; a wait broken by a
            // signal (EINTR) just goes round again.
            const qint64 slice = std::min<qint64>(deadline.remainingTime(), kCancelCheckInterval.count());
            pollfd watched{fd.get(), POLLOUT, 0};
            const int ready = ::poll(&watched, 1, static_cast<int>(std::max<qint64>(0, slice)));
            if (ready < 0 && errno != EINTR)
                return failed(where, systemError(errno));
            if (ready > 0)
                break;
        }
        // Writable only means that the attempt has ended. SO_ERROR tells how, for example with
        // ECONNREFUSED.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        if (error != 0)
            return failed(where, systemError(error));
    }
    if (!socket.setSocketDescriptor(fd.get()))
        return failed(where, socket.errorString());
    // The QTcpSocket owns the descriptor from here; without the release the guard would close the
    // live connection on return.
    fd.release();
    return FtpResult::success();
}

} // namespace kp
