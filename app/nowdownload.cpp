/*
 * Refreshes up to three sources one after another and reads each one's copy from disk, whether or
 * not its fetch took place or succeeded. One template does this for every source: the checker
 * passed to it goes to the fetch along with the size limit, and the reader gets the copy's bytes
 * afterwards. The three results end up in one reading, whose fetch outcomes tell whether the whole
 * round failed.
 */
#include "app/nowdownload.h"

#include "app/reportload.h"

#include <QDir>
#include <QFileInfo>

namespace kp {
namespace {

// One source: fetched (when it has an address and `fetch`), then its copy read with `read`.
template <class Content, class Read, class Check>
NowSourceRead<Content> fetchAndRead(const DownloadSource& source, const QString& copy, bool fetch,
                                    const CancelToken* cancel, Read read, Check check)
{
    NowSourceRead<Content> result;
    // Cancelling skips the fetches not yet begun, but the copies are still read, so the result is
    // filled in either way.
    if (fetch && !source.https.url.isEmpty() && !isCancelled(cancel)) {
        const SinkRules rules{kMaxNowSourceSize, check};
        result.fetched = fetchIfChanged(source.https, copy, rules, cancel);
    }
    QByteArray bytes;
    QString failure;
    result.copyFound = QFileInfo::exists(copy);
    if (!readCopyBytes(copy, bytes, failure)) {
        result.content.failure = failure;
    } else if (bytes.size() > kMaxNowSourceSize) {
        // Shifting right by 20 divides by 1048576, which turns bytes into whole MiB.
        result.content.failure =
            QStringLiteral("the copy is larger than %1 MiB").arg(kMaxNowSourceSize >> 20);
    } else {
        result.content = read(bytes);
    }
    // An older copy that still reads keeps its content after a failed fetch; the last attempt's
    // reason replaces the copy's own only when there is nothing to show.
    const bool fetchFailed = result.fetched && !result.fetched->outcome.ok();
    if (!result.content.read() && fetchFailed)
        result.content.failure = result.fetched->outcome.attempts.back().reason;
    return result;
}

// A source that was not fetched does not count as failed.
template <class Read> bool failedFetch(const Read& read)
{
    return read.fetched && !read.fetched->outcome.ok();
}

} // namespace

bool NowSources::any() const
{
    return !nowcast.https.url.isEmpty() || !field.https.url.isEmpty() || !plasma.https.url.isEmpty();
}

NowSources builtInNowSources()
{
    return {builtInNowcastSource(), builtInSolarWindMagSource(), builtInSolarWindPlasmaSource()};
}

NowCopies nowCopyPaths(const QString& reportCopy)
{
    const QDir folder = QFileInfo(reportCopy).dir();
    return {folder.filePath(kNowcastFileName), folder.filePath(kSolarWindMagFileName),
            folder.filePath(kSolarWindPlasmaFileName)};
}

bool NowReading::allFetchesFailed() const
{
    // Without this test three unfetched sources would pass as all failed. With the nowcast off and
    // the other two failing the answer is true; one success among them makes it false.
    const bool anyFetched = nowcast.fetched || field.fetched || plasma.fetched;
    return anyFetched && (!nowcast.fetched || failedFetch(nowcast)) &&
           (!field.fetched || failedFetch(field)) && (!plasma.fetched || failedFetch(plasma));
}

NowReading fetchNowSources(const NowSources& sources, const QString& reportCopy, bool fetch,
                           const CancelToken* cancel)
{
    const NowCopies copies = nowCopyPaths(reportCopy);
    NowReading reading;
    reading.nowcast = fetchAndRead<NowcastContent>(
        sources.nowcast, copies.nowcast, fetch, cancel, [](const QByteArray& b) { return readNowcast(b); },
        [](const QByteArray& b) { return checkNowcast(b); });
    reading.field = fetchAndRead<SolarWindField>(
        sources.field, copies.field, fetch, cancel, [](const QByteArray& b) { return readSolarWindField(b); },
        [](const QByteArray& b) { return checkSolarWindField(b); });
    reading.plasma = fetchAndRead<SolarWindPlasma>(
        sources.plasma, copies.plasma, fetch, cancel,
        [](const QByteArray& b) { return readSolarWindPlasma(b); },
        [](const QByteArray& b) { return checkSolarWindPlasma(b); });
    return reading;
}

} // namespace kp
