// Where a file is fetched from: an FTP server, an HTTPS address tried when FTP fails, or either
// alone. The built-in sources (the report, the forecast, the record, the now sources) come from the build
// settings, here and nowhere else.
#pragma once

#include "fetch/fetchchain.h"
#include "fetch/ftpway.h"
#include "fetch/httpsfetch.h"

#include <vector>

namespace kp {

struct DownloadSource
{
    FtpSource ftp;       // ftp.host empty: no FTP way
    HttpsSettings https; // https.url empty: no HTTPS way
};

// The ways of a source in the order they are tried: FTP, then HTTPS.
std::vector<FetchWay> fetchWays(const DownloadSource& source);

// The daily geomagnetic data report: ftp://<KPVIEWER_FTP_HOST>:<KPVIEWER_FTP_PORT>/pub/latest/DGD.txt,
// then KPVIEWER_HTTPS_URL.
DownloadSource builtInReportSource();

// NOAA's three-day geomagnetic forecast: KPVIEWER_FORECAST_URL over HTTPS, no FTP way (no way at
// all when the setting is empty).
DownloadSource builtInForecastSource();

// Longest the record's download may take in all: it is some megabytes, against the report's and
// the forecast's few kilobytes (their ways keep kHttpsOverallLimit and kFtpOverallLimit).
inline constexpr std::chrono::milliseconds kRecordOverallLimit = std::chrono::minutes(10);

// GFZ Potsdam's Kp record since 1932: KPVIEWER_HISTORY_URL over HTTPS alone (no FTP way; an empty
// address leaves the source without ways), within kRecordOverallLimit.
DownloadSource builtInHistorySource();

// NOAA's now sources, each over HTTPS alone (no way at all when its setting is empty): the
// one-minute estimated Kp (KPVIEWER_NOWCAST_URL), the real-time solar wind's field
// (KPVIEWER_SOLAR_WIND_MAG_URL) and plasma (KPVIEWER_SOLAR_WIND_PLASMA_URL).
DownloadSource builtInNowcastSource();
DownloadSource builtInSolarWindMagSource();
DownloadSource builtInSolarWindPlasmaSource();

} // namespace kp
