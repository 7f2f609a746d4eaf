#include "ftp/ftpretrieval.h"

#include "ftp/ftpdatalistener.h"

#include "transfer/fetchlimits.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <algorithm>
#include <memory>

namespace kp {

namespace {

// Bytes moved from the data connection to the file at a time.
constexpr qint64 kTransferChunk = 64 * 1024;

// Copies everything the server sends on `data` into the sink until the server closes the
// connection.
FtpResult receive(QTcpSocket& data, CheckedSink& sink, const FtpLimits& limits, const CancelToken* cancel)
{
    QByteArray chunk(kTransferChunk, Qt::Uninitialized);
    QDeadlineTimer stallDeadline(limits.stall);
    while (true) {
        // Looked at before anything is read: a server that always has a little more to send must
        // not keep the transfer past a cancel or the download's overall limit.
        if (isCancelled(cancel))
            return FtpResult::failure(
                QStringLiteral("the data transfer stopped: %1").arg(stopReason(cancel)));
        if (data.bytesAvailable() > 0) {
            const qint64 n = data.read(chunk.data(), chunk.size());
            if (n <= 0)
                continue;
            if (!sink.fits(n))
                return FtpResult::failure(
                    QStringLiteral("the file is larger than %1").arg(formatSize(sink.maxSize())));
            if (const QString failed = sink.write(QByteArrayView(chunk.constData(), n)); !failed.isEmpty())
                return FtpResult::failure(failed);
            stallDeadline.setRemainingTime(limits.stall);
            continue;
        }
        if (data.state() != QAbstractSocket::ConnectedState) {
            // The server closing the data connection ends the file.
            if (data.error() == QAbstractSocket::RemoteHostClosedError)
                return FtpResult::success();
            return FtpResult::failure(
                QStringLiteral("the data connection broke: %1").arg(data.errorString()));
        }
        if (stallDeadline.hasExpired())
            return FtpResult::failure(
                QStringLiteral("the data transfer stalled: no data for %1").arg(formatLimit(limits.stall)));
        data.waitForReadyRead(static_cast<int>(
            std::clamp<qint64>(stallDeadline.remainingTime(), 0, kCancelCheckInterval.count())));
    }
}

} // namespace

FtpResult retrieveInto(FtpControlConnection& control, const FtpLimits& limits, const QByteArray& remoteName,
                       CheckedSink& sink)
{
    const CancelToken* cancel = control.cancelToken();
    FtpDataListener listener;
    if (FtpResult listening = listener.listen(control.localAddress()); !listening.ok())
        return listening;
    if (FtpResult port = control.command("PORT " + listener.portArgument(), {200}); !port.ok())
        return port;

    const QByteArray retr = "RETR " + remoteName;
    if (FtpResult started = control.command(retr, {125, 150, 154}); !started.ok())
        return started;

    std::unique_ptr<QTcpSocket> data;
    if (FtpResult accepted = listener.accept(control.peerAddress(), limits.dataConnection, &data, cancel);
        !accepted.ok())
        return accepted;
    if (FtpResult received = receive(*data, sink, limits, cancel); !received.ok())
        return received;
    data.reset(); // our end of the data connection closes before the final reply is read

    return control.expectReply(FtpControlConnection::shown(retr), {226, 225, 250});
}

} // namespace kp
