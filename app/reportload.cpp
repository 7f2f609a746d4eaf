/*
 * Reads the local copy in stages: bytes, issue time, then the scan, with each Failure caught and
 * kept as text.
 */
#include "app/reportload.h"

#include "platform/failure.h"
#include "report/aheadofnow.h"
#include "report/issuetime.h"

namespace kp {

bool readCopyBytes(const QString& path, QByteArray& bytes, QString& failure)
{
    try {
        bytes = readReportFile(path);
    } catch (const Failure& refused) {
        failure = refused.message();
        return false;
    }
    return true;
}

LoadedReport readReportCopy(const QString& path, const FormatSettings& fs, const QDateTime& now)
{
    LoadedReport loaded;
    loaded.read = readCopyBytes(path, loaded.bytes, loaded.failure);
    if (!loaded.read)
        return loaded;
    loaded.issued = reportIssueTime(loaded.bytes);
    loaded.failure = issuedAheadReason(QStringLiteral("report"), loaded.issued, now);
    if (!loaded.failure.isEmpty()) {
        // The bytes and the issue time stay filled in, so callers must go by `read`.
        loaded.read = false;
        return loaded;
    }
    try {
        // The year is taken in UTC, so the local zone cannot shift it around New Year.
        scanReport(loaded.bytes, fs, loaded.content, now.toUTC().date().year());
    } catch (const Failure& failure) {
        // `read` stays true here: what was scanned before the stop remains usable, but whole() is
        // false.
        loaded.failure = failure.message();
    }
    return loaded;
}

} // namespace kp
