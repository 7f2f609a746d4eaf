// What the summary says about now: "Now: Kp ≈ 5.33 (estimated, 20:41 UTC) · solar wind 620 km/s,
// Bz −12 nT (20:43 UTC)" in the window, "Now: Kp ~5.33 (estimated, 20:41 UTC), solar wind 620 km/s,
// Bz -12 nT (20:43 UTC)" in ASCII for scripts. A value older than 15 minutes says how old it is
// ("20:41 UTC, 25 min old"); values of different times each say their own; a source that cannot
// be read says it is unavailable and why. Also the estimates drawn on the chart and the status
// bar's short text. Pure functions of what was read, the clock and the format settings.
#pragma once

#include "app/nowdownload.h"
#include "platform/formatsettings.h"
#include "report/report.h"

#include <QColor>
#include <QString>
#include <vector>

namespace kp {

// The window's characters or ASCII ones ("≈", "·", "−" or "~", ",", "-").
enum class NowCharacters { Window, Ascii };

struct NowSummaryLine
{
    QString text;      // the whole line, "Now: ..."; empty when no now source is shown
    QString estimate;  // the part right after "Now: " that names the estimate ("Kp ≈ 5.33"); may be empty
    QColor color;      // the estimate's level's colour; invalid when there is none
    QString shortText; // the status bar's addition, "~5.3", for a fresh estimate; else empty
};

NowSummaryLine nowLine(const NowReading& reading, const QDateTime& now, const FormatSettings& fs,
                       NowCharacters chars);

// The estimates to draw after the report's values: those from the end of the report's last
// interval with a known value up to `now`, each at its chart X (reportChartX), without labels.
// Empty when there are none, or no known report value.
std::vector<KIndexPoint> estimatePoints(const std::vector<KIndexPoint>& report,
                                        const std::vector<NowcastPoint>& estimates, const QDateTime& now);

} // namespace kp
