#include "ftp/ftpretrieval.h"

#include "ftp/ftpdatalistener.h"

#include <QSaveFile>
#include <QTcpSocket>
#include <memory>

namespace kp {

namespace {

// Bytes moved from the data connection to the file at a time.
constexpr qint64 kTransferChunk = 64 * 1024;

// Copies everything the server sends on `data` into `file` until the server closes the connection.
FtpResult receive(QTcpSocket& data, QSaveFile& file, const FtpLimits& limits)
{
    QByteArray chunk(kTransferChunk, Qt::Uninitialized);
    while (true) {
        if (data.bytesAvailable() > 0) {
            const qint64 n = data.read(chunk.data(), chunk.size());
            if (n > 0 && file.write(chunk.constData(), n) != n)
                return FtpResult::failure(
                    QStringLiteral("could not write \"%1\": %2").arg(file.fileName(), file.errorString()));
            continue;
        }
        if (data.state() != QAbstractSocket::ConnectedState) {
            // The server closing the data connection ends the file.
            if (data.error() == QAbstractSocket::RemoteHostClosedError)
                return FtpResult::success();
            return FtpResult::failure(
                QStringLiteral("the data connection broke: %1").arg(data.errorString()));
        }
        if (!data.waitForReadyRead(static_cast<int>(limits.stall.count())) &&
            data.state() == QAbstractSocket::ConnectedState && data.bytesAvailable() == 0) {
            return FtpResult::failure(
                QStringLiteral("the data transfer stalled: no data for %1").arg(formatLimit(limits.stall)));
        }
    }
}

} // namespace

FtpResult retrieveToFile(FtpControlConnection& control, const FtpLimits& limits, const QByteArray& remoteName,
                         const QString& localPath)
{
    // The temporary file lies beside the target; it is removed unless committed.
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly))
        return FtpResult::failure(QStringLiteral("could not create a temporary file for \"%1\": %2")
                                      .arg(localPath, file.errorString()));

    FtpDataListener listener;
    if (FtpResult listening = listener.listen(control.localAddress()); !listening.ok())
        return listening;
    if (FtpResult port = control.command("PORT " + listener.portArgument(), {200}); !port.ok())
        return port;

    const QByteArray retr = "RETR " + remoteName;
    if (FtpResult started = control.command(retr, {125, 150, 154}); !started.ok())
        return started;

    std::unique_ptr<QTcpSocket> data;
    if (FtpResult accepted = listener.accept(control.peerAddress(), limits.dataConnection, &data);
        !accepted.ok())
        return accepted;
    if (FtpResult received = receive(*data, file, limits); !received.ok())
        return received;
    data.reset(); // our end of the data connection closes before the final reply is read

    if (FtpResult done = control.expectReply(FtpControlConnection::shown(retr), {226, 225, 250}); !done.ok())
        return done;
    if (!file.commit())
        return FtpResult::failure(
            QStringLiteral("could not replace \"%1\": %2").arg(localPath, file.errorString()));
    return FtpResult::success();
}

} // namespace kp
