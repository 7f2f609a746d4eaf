// Opening a TCP connection over IPv4 with a bounded, cancellable wait: a non-blocking connect
// watched in short slices, the connected descriptor then handed to a QTcpSocket.
#pragma once

#include "ftp/ftpresult.h"
#include "transfer/canceltoken.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <chrono>

namespace kp {

// Connects `socket` to `address`:`port` within `limit`. The reason names `where`:
// "could not connect to <where>: <system error | no answer within <limit> | cancelled>".
FtpResult connectWithin(QTcpSocket& socket, const QHostAddress& address, quint16 port,
                        std::chrono::milliseconds limit, const CancelToken* cancel, const QString& where);

} // namespace kp
