#include "app/forecastdownload.h"

#include "app/forecastpoints.h"
#include "app/reportload.h"

#include <QDir>
#include <QFileInfo>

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

QString forecastCopyPath(const QString& reportCopy)
{
    return QFileInfo(reportCopy).dir().filePath(kForecastFileName);
}

KeptForecast placeForecast(const LoadedForecast& copy, const std::vector<KIndexPoint>& report,
                           const FormatSettings& fs)
{
    KeptForecast kept;
    kept.copy = copy;
    if (kept.copy.usable())
        kept.shown = shownForecast(report, kept.copy.content, fs);
    return kept;
}

KeptForecast readKeptForecast(const QString& path, const std::vector<KIndexPoint>& report,
                              const FormatSettings& fs)
{
    return placeForecast(readForecastCopy(path), report, fs);
}

} // namespace kp
