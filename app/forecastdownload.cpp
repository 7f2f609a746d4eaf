#include "app/forecastdownload.h"

#include "app/reportload.h"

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
    loaded.read = readCopyBytes(path, loaded.bytes, loaded.failure);
    if (loaded.read)
        loaded.content = readForecast(loaded.bytes);
    return loaded;
}

} // namespace kp
