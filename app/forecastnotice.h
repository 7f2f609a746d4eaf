// What a load says about the forecast when it did not simply come: why none is shown, or that an
// older kept one is. Quiet texts, never a failure: a forecast that cannot be had leaves the report
// as it is. Pure text, for the window's notice and the command line's standard error.
#pragma once

#include "app/forecastdownload.h"
#include "fetch/fetchchain.h"
#include "platform/formatsettings.h"

#include <QString>

namespace kp {

// `fetched` is the download's outcome, or nullptr when none was tried (the forecast's address is
// empty, or the command line runs offline); `copy` is the kept copy as read after it; `shown`
// whether its forecast is shown (it looks ahead of the report). Empty when there is nothing to say:
// the download brought the forecast shown, or none was tried and none is shown. Otherwise, e.g.
//   "The forecast download failed: the server answered 404 Not Found.
//    Showing the forecast issued 13.12.26 22:05 UTC."
//   "The forecast download failed: ... There is no kept forecast."
//   "No forecast: the forecast issued 13.12.26 22:05 UTC ends before the report's newest value."
//   "No forecast: the forecast's issue time, 13.12.9999 22:05 UTC, lies more than a day after now."
QString forecastNotice(const FetchOutcome* fetched, const LoadedForecast& copy, bool shown,
                       const FormatSettings& fs);

} // namespace kp
