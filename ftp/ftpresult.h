// The outcome of one step of an FTP exchange: success, or a short readable reason that names the
// step and the server's reply or the system error. The client never throws for a network failure.
#pragma once

#include <QString>
#include <utility>

namespace kp {

class [[nodiscard]] FtpResult
{
public:
    static FtpResult success() { return FtpResult(true, {}); }
    static FtpResult failure(QString reason) { return FtpResult(false, std::move(reason)); }

    bool ok() const { return ok_; }
    // Why the step failed; empty on success.
    const QString& reason() const { return reason_; }

private:
    FtpResult(bool ok, QString reason) : ok_(ok), reason_(std::move(reason)) {}

    bool ok_;
    QString reason_;
};

} // namespace kp
