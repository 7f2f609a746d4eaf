#include "app/reportload.h"

#include "platform/failure.h"

namespace kp {

LoadedReport readReportCopy(const QString& path, const FormatSettings& fs, int currentYear)
{
    LoadedReport loaded;
    try {
        loaded.bytes = readReportFile(path);
    } catch (const Failure& failure) {
        loaded.failure = failure.message();
        return loaded;
    }
    loaded.read = true;
    try {
        scanReport(loaded.bytes, fs, loaded.content, currentYear);
    } catch (const Failure& failure) {
        loaded.failure = failure.message();
    }
    return loaded;
}

} // namespace kp
