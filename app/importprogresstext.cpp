/*
 * Turns an import's done and total counts into a percentage and one line of English, the line
 * taking its percentage from the same function.
 */
#include "app/importprogresstext.h"

#include <algorithm>

namespace kp {

namespace {

constexpr double kBytesPerMegabyte = 1000.0 * 1000.0;
constexpr int kMegabyteDecimals = 1;

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / kBytesPerMegabyte, 'f', kMegabyteDecimals);
}

} // namespace

int importProgressPercent(const ImportProgress& progress)
{
    if (progress.total <= 0)
        return -1;
    // Multiplies before dividing, as done / total in integers would stay 0 until the end: 91 of
    // 202 gives 9100 / 202 = 45.
    return int(std::clamp<qint64>(progress.done * 100 / progress.total, 0, 100));
}

QString importProgressText(const ImportProgress& progress)
{
    const int percent = importProgressPercent(progress);
    if (progress.step == ImportStep::Merge) {
        // An unknown total arrives as -1, which a merge shows as 0%.
        return QStringLiteral("Merging the Kp record into the history: %1% (%2 of %3 intervals)")
            .arg(std::max(percent, 0))
            .arg(progress.done)
            .arg(progress.total);
    }
    if (percent < 0)
        return QStringLiteral("Downloading the Kp record: %1 MB").arg(megabytes(progress.done));
    return QStringLiteral("Downloading the Kp record: %1% (%2 of %3 MB)")
        .arg(percent)
        .arg(megabytes(progress.done), megabytes(progress.total));
}

} // namespace kp
