#include "app/forecastdownload.h"

#include "platform/failure.h"
#include "report/report.h"

namespace kp {

SinkRules forecastRules()
{
    return {kMaxForecastSize, [](const QByteArray& content) { return checkForecast(content); }};
}

FetchOutcome downloadForecast(const DownloadSource& source, const QString& localFile,
                              const CancelToken* cancel)
{
    return runFetchChain(fetchWays(source), localFile, forecastRules(), cancel);
}

LoadedForecast readForecastCopy(const QString& path)
{
    LoadedForecast loaded;
    try {
        loaded.bytes = readReportFile(path);
    } catch (const Failure& failure) {
        loaded.failure = failure.message();
        return loaded;
    }
    loaded.read = true;
    loaded.content = readForecast(loaded.bytes);
    return loaded;
}

} // namespace kp
