// The report over HTTPS, the way a press takes it when the FTP exchange fails: one GET with Qt
// Network on the calling thread (it runs its own event loop there, so it blocks like FetchFile).
// Certificates are always verified against the system's store; settings may add CA certificates
// but never turn the check off. Redirects only to https, at most kMaxHttpsRedirects; only a 200
// answer is taken; the same waits as FTP; at most kMaxReportSize bytes, and only a report
// replaces the local file (temporary file beside it, then renamed).
#pragma once

#include "ftp/canceltoken.h"
#include "viewer/fetchfile.h"
#include "viewer/httpssettings.h"

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <chrono>

namespace kp {

using namespace std::chrono_literals;

inline constexpr int kMaxHttpsRedirects = 3;
// Longest wait until the request is sent (connection and TLS handshake).
inline constexpr std::chrono::milliseconds kHttpsConnectLimit = 30s;
// Longest time the answer may go without a single byte arriving.
inline constexpr std::chrono::milliseconds kHttpsStallLimit = 60s;

struct HttpsSettings
{
    // Where the report lies; empty turns the HTTPS download off.
    QString url = QString::fromUtf8(kHttpsUrl);
    // Trusted in addition to the system's store (tests use their own CA).
    QList<QSslCertificate> extraCaCertificates;
    std::chrono::milliseconds connect = kHttpsConnectLimit;
    std::chrono::milliseconds stall = kHttpsStallLimit;
};

// Fetches settings.url into `localName`. Never throws for a network failure; the reason names
// what went wrong ("the server answered 404 Not Found", a TLS error, a refused redirect, ...).
FetchResult fetchOverHttps(const HttpsSettings& settings, const QString& localName,
                           const CancelToken* cancel = nullptr);

} // namespace kp
