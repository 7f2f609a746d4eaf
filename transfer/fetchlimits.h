// How reasons write the limits of a transfer: a wait ("60 s", "250 ms"), an overall limit
// ("2 min") and a size ("1 MiB", "64 KiB", "1000 bytes"). Shared by every way a file is fetched.
#pragma once

#include <QString>
#include <chrono>

namespace kp {

// A limit as a reason shows it: "60 s", or "250 ms" when it is not whole seconds.
inline QString formatLimit(std::chrono::milliseconds limit)
{
    if (limit.count() % 1000 == 0)
        return QStringLiteral("%1 s").arg(limit.count() / 1000);
    return QStringLiteral("%1 ms").arg(limit.count());
}

// An overall limit as a reason shows it: "2 min" when it is whole minutes, else as formatLimit
// ("90 s", "1500 ms").
inline QString formatOverallLimit(std::chrono::milliseconds limit)
{
    constexpr qint64 kMinuteMs = 60 * 1000;
    if (limit.count() > 0 && limit.count() % kMinuteMs == 0)
        return QStringLiteral("%1 min").arg(limit.count() / kMinuteMs);
    return formatLimit(limit);
}

// A size as a reason shows it: "1 MiB" when it is whole mebibytes, "64 KiB" when it is whole
// kibibytes, else "1000 bytes".
inline QString formatSize(qint64 bytes)
{
    constexpr qint64 kKiB = 1024;
    constexpr qint64 kMiB = 1024 * kKiB;
    if (bytes > 0 && bytes % kMiB == 0)
        return QStringLiteral("%1 MiB").arg(bytes / kMiB);
    if (bytes > 0 && bytes % kKiB == 0)
        return QStringLiteral("%1 KiB").arg(bytes / kKiB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace kp
