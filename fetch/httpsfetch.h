// A file over HTTPS: one GET with Qt Network on the calling thread (it runs its own event loop
// there, so it blocks like the FTP exchange). Certificates are always verified against the
// system's store; settings may add CA certificates but never turn the check off. Redirects only
// to https, at most kMaxHttpsRedirects; only a 200 answer is taken; the body goes into a checked
// sink, within its cap.
#pragma once

#include "transfer/canceltoken.h"
#include "transfer/checkedsink.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <chrono>
#include <functional>

namespace kp {

using namespace std::chrono_literals;

inline constexpr int kMaxHttpsRedirects = 3;
// Longest wait until the request is sent (connection and TLS handshake).
inline constexpr std::chrono::milliseconds kHttpsConnectLimit = 30s;
// Longest time the answer may go without a single byte arriving.
inline constexpr std::chrono::milliseconds kHttpsStallLimit = 60s;
// Longest the whole download may take, redirects included, however the server paces it (the stall
// limit is re-armed by every byte).
inline constexpr std::chrono::milliseconds kHttpsOverallLimit = 2min;

// Told, as the file's body arrives, how many bytes of it came so far and how many the server
// announced (-1 when it did not). Called on the fetching thread.
using HttpsProgress = std::function<void(qint64 received, qint64 total)>;

// A request's extra header lines (a conditional request's validators), and the final answer's
// status and header lines as they came (a redirect's are not told).
using HttpHeaderLines = QList<QPair<QByteArray, QByteArray>>;
using HttpsAnswered = std::function<void(int status, const HttpHeaderLines& headers)>;

struct HttpsSettings
{
    // Where the file lies; empty: there is no HTTPS way.
    QString url;
    // Trusted in addition to the system's store (tests use their own CA).
    QList<QSslCertificate> extraCaCertificates;
    std::chrono::milliseconds connect = kHttpsConnectLimit;
    std::chrono::milliseconds stall = kHttpsStallLimit;
    std::chrono::milliseconds overall = kHttpsOverallLimit;
    // Empty: nobody is told.
    HttpsProgress progress;
    // Sent with each request (also after a redirect); names and values without line ends.
    HttpHeaderLines requestHeaders;
    // Told the final answer's status and headers before its body is judged; empty: nobody is.
    HttpsAnswered answered;
};

// Fetches settings.url into the open sink, within settings.overall in all; the caller commits it.
// Never throws for a network failure; the reason names what went wrong ("the server answered 404
// Not Found", a TLS error, a refused redirect, a body that does not decompress, "the download took
// longer than 2 min in all", ...), empty when the whole body came.
QString fetchOverHttps(const HttpsSettings& settings, CheckedSink& sink, const CancelToken* cancel = nullptr);

} // namespace kp
