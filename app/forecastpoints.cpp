/*
 * Places forecast intervals on the X axis of the report's curve and blanks those that measured
 * values already cover. A single pass builds the points and notes whether a value is left; if none
 * is, the whole list is dropped.
 */
#include "app/forecastpoints.h"

#include "app/summary.h"
#include "platform/kpinterval.h"

#include <cmath>
#include <limits>

namespace kp {
namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

} // namespace

std::optional<double> reportChartX(const std::vector<KIndexPoint>& report, const QDateTime& moment)
{
    if (report.empty() || !report.back().moment.isValid() || !moment.isValid())
        return std::nullopt;
    // Divided as doubles to keep fractions: with the last X at 239, a moment six hours later gives
    // 241, and one 90 minutes later 239.5.
    return report.back().x + double(report.back().moment.secsTo(moment)) / double(kKpIntervalSeconds);
}

std::vector<KIndexPoint> shownForecast(const std::vector<KIndexPoint>& report,
                                       const ForecastContent& forecast, const FormatSettings& fs)
{
    std::vector<KIndexPoint> shown;
    // The report may end in gaps, so X counts from its last point but blanking goes by its last
    // known value. With no known value, nothing is blanked.
    const std::optional<std::size_t> latest = latestKnownIndex(report);
    const QDateTime measuredUntil = latest ? report[*latest].moment : QDateTime();
    bool looksAhead = false;
    for (const ForecastPoint& point : forecast.points) {
        const std::optional<double> x = reportChartX(report, point.start);
        if (!x)
            return {};
        KIndexPoint p;
        p.x = *x;
        p.y = measuredUntil.isValid() && point.start <= measuredUntil ? kGap : point.value;
        p.label = kIndexLabel(point.start.date(), point.start.time().hour(), fs);
        p.moment = point.start;
        if (!std::isnan(p.y))
            p.text = point.text;
        p.color = kForecastColor;
        looksAhead = looksAhead || !std::isnan(p.y);
        shown.push_back(std::move(p));
    }
    return looksAhead ? shown : std::vector<KIndexPoint>{};
}

} // namespace kp
