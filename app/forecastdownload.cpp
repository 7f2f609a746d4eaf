/*
 * Fetches the forecast into its local copy and, separately, reads that copy back and places it
 * after the report. The two paths meet only in the file: downloadForecast tells how the fetch
 * went, while readKeptForecast works from whatever copy lies on disk, whether or not a fetch came
 * before.
 */
#include "app/forecastdownload.h"

#include "app/forecastpoints.h"
#include "app/reportload.h"
#include "report/aheadofnow.h"

#include <QDir>
#include <QFileInfo>

namespace kp {

SinkRules forecastRules(const Clock& clock)
{
    // Now is read here, on the caller's thread, as the download starts.
    const QDateTime now = clock();
    // The lambda holds now by value, so it outlives this call and a slow transfer is still judged
    // by its start.
    return {kMaxForecastSize, [now](const QByteArray& content) { return checkForecast(content, now); }};
}

FetchOutcome downloadForecast(const DownloadSource& source, const QString& localFile, const Clock& clock,
                              const CancelToken* cancel)
{
    return runFetchChain(fetchWays(source), localFile, forecastRules(clock), cancel);
}

LoadedForecast readForecastCopy(const QString& path, const QDateTime& now)
{
    LoadedForecast loaded;
    loaded.read = readCopyBytes(path, loaded.bytes, loaded.failure);
    if (loaded.read) {
        loaded.content = readForecast(loaded.bytes);
        // A refused copy keeps its content filled, so callers must ask usable() and not judge by
        // the content alone.
        loaded.failure = issuedAheadReason(QStringLiteral("forecast"), loaded.content.issued, now);
    }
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
                              const FormatSettings& fs, const QDateTime& now)
{
    return placeForecast(readForecastCopy(path, now), report, fs);
}

} // namespace kp
