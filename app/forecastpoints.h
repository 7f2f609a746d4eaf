// Where the forecast goes on the chart after a report: its points continue the K-index curve's
// X (the curve's last X plus the number of three-hour intervals after its last point), carry
// labels in the curve's "dd.mm.yy hh:nn" form, and give way to measured values: the forecast
// starts after the report's last known value, and every forecast point at or before it is a gap.
// Pure functions; the window adds the points to its forecast series, the command line writes them.
#pragma once

#include "platform/colors.h"
#include "platform/formatsettings.h"
#include "report/forecast.h"
#include "report/report.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace kp {

// The forecast's colour on the chart, from the named colours (its colour text is "clAqua").
inline constexpr TColor kForecastColor = clAqua;

// The chart X of a moment on the report's curve: the last point's X plus the three-hour
// intervals from that point's moment to `moment` (a fraction between marks, negative before the
// last point). nullopt when the report has no points.
std::optional<double> reportChartX(const std::vector<KIndexPoint>& report, const QDateTime& moment);

// The forecast points to show after `report`, one per forecast interval in time order, coloured
// kForecastColor, each with its value as the forecast wrote it (empty for a gap); a point at or
// before the report's last known value is a gap (NaN). Empty when
// there is nothing to show: no report points, no forecast points, or no forecast value after the
// report's last known value (an older forecast that no longer looks ahead).
std::vector<KIndexPoint> shownForecast(const std::vector<KIndexPoint>& report,
                                       const ForecastContent& forecast, const FormatSettings& fs);

} // namespace kp
