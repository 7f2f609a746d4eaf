// The now sources' downloads and the reading of their copies: NOAA's one-minute estimated Kp and
// the real-time solar wind's field and plasma, each over HTTPS only (fetch/conditionalfetch.h:
// certificates verified, redirects to https at most 3, only a 200 answer or a 304 that keeps the
// copy, gzip), one after another, never two at once, into copies beside the report's
// (nowcast.json, solar-wind-mag.json, solar-wind-plasma.json; at most kMaxNowSourceSize bytes each),
// which only a file that reads replaces. A source without an address is not fetched; its copy is
// still read when the run reads kept copies only (the command line's --offline). Blocks until it
// ends; the window runs it off the window thread.
#pragma once

#include "fetch/conditionalfetch.h"
#include "fetch/downloadsource.h"
#include "report/nowcast.h"
#include "report/solarwind.h"
#include "transfer/canceltoken.h"

#include <QString>
#include <optional>

namespace kp {

inline const QString kNowcastFileName = QStringLiteral("nowcast.json");
inline const QString kSolarWindMagFileName = QStringLiteral("solar-wind-mag.json");
inline const QString kSolarWindPlasmaFileName = QStringLiteral("solar-wind-plasma.json");

// Where the now sources come from; a source whose https.url is empty is off.
struct NowSources
{
    DownloadSource nowcast;
    DownloadSource field;
    DownloadSource plasma;

    bool any() const;
};

// The build settings' sources (KPVIEWER_NOWCAST_URL, KPVIEWER_SOLAR_WIND_MAG_URL,
// KPVIEWER_SOLAR_WIND_PLASMA_URL).
NowSources builtInNowSources();

// The copies' paths, in the folder of the report's copy.
struct NowCopies
{
    QString nowcast;
    QString field;
    QString plasma;
};
NowCopies nowCopyPaths(const QString& reportCopy);

// What one source brought: its fetch (none when it was not fetched) and its copy as read after.
// A source is shown when it was fetched or its copy was there to read.
template <class Content> struct NowSourceRead
{
    std::optional<ConditionalOutcome> fetched;
    bool copyFound = false;
    Content content; // its failure is why it is unavailable: the fetch's reason when the copy
                     // does not read after a failed fetch, else the copy's

    bool shown() const { return fetched.has_value() || copyFound; }
};

struct NowReading
{
    NowSourceRead<NowcastContent> nowcast;
    NowSourceRead<SolarWindField> field;
    NowSourceRead<SolarWindPlasma> plasma;

    bool shown() const { return nowcast.shown() || field.shown() || plasma.shown(); }
    // Whether every source fetched failed (none answered with a file or a 304); false when none was.
    bool allFetchesFailed() const;
};

// Fetches each source that has an address (when `fetch`), then reads the three copies.
NowReading fetchNowSources(const NowSources& sources, const QString& reportCopy, bool fetch,
                           const CancelToken* cancel = nullptr);

} // namespace kp
