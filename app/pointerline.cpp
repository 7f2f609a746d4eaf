#include "app/pointerline.h"

#include "report/momenttext.h"
#include "report/stormscale.h"

#include <cmath>

namespace kp {
namespace {

constexpr int kIntervalHours = 3;

// "Kp 4o (active)"
QString valueText(double value)
{
    return QStringLiteral("Kp %1 (%2)").arg(thirdsText(value), stormLevelName(stormLevel(value)));
}

// The point the pointer's X reads, as the markers do: the first whose X is not less than x
// (X ascending, one apart), when it lies less than one step right of x; null otherwise.
const KIndexPoint* pointAt(const std::vector<KIndexPoint>& points, double x)
{
    for (const KIndexPoint& point : points) {
        if (point.x >= x)
            return point.x < x + 1 ? &point : nullptr;
    }
    return nullptr;
}

QString reportLine(const ViewerModel& model, double xFrom)
{
    // Measured values win; the forecast is read where nothing was measured.
    const KIndexPoint* measured = pointAt(reportPoints(model), xFrom);
    if (measured && !std::isnan(measured->y))
        return intervalText(measured->moment) + QStringLiteral(": ") + valueText(measured->y);
    const KIndexPoint* ahead = pointAt(forecastPoints(model), xFrom);
    if (ahead && !std::isnan(ahead->y))
        return intervalText(ahead->moment) + QStringLiteral(": ") + valueText(ahead->y) + QStringLiteral(", forecast");
    if (measured)
        return intervalText(measured->moment) + QStringLiteral(": no value");
    return QString();
}

QString valueLine(const ShownHistory& shown, double xFrom)
{
    // Column k has X = k.
    const double index = std::ceil(xFrom);
    if (index < 0 || index >= double(shown.columns.size()) || index >= xFrom + 1)
        return QString();
    const std::size_t k = std::size_t(index);
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(shown.columns.moments[k], Qt::UTC);
    const double value = shown.columns.values[k];
    return intervalText(moment) + QStringLiteral(": ") +
           (std::isnan(value) ? QStringLiteral("no value") : valueText(value));
}

} // namespace

QString intervalText(const QDateTime& moment)
{
    const QDateTime utc = moment.toUTC();
    const int hour = utc.time().hour();
    return QStringLiteral("%1 %2-%3 UTC")
        .arg(dayText(utc.date()))
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(hour + kIntervalHours, 2, 10, QLatin1Char('0'));
}

QString pointerLineText(const ViewerModel& model, double xFrom, double xTo, const FormatSettings& /*fs*/)
{
    if (!std::isfinite(xFrom) || !std::isfinite(xTo))
        return QString();
    if (model.drawn == HistoryRange::Report)
        return reportLine(model, xFrom);
    const ShownHistory* shown = drawnHistory(model);
    if (!shown || shown->columns.empty())
        return QString();
    return valueLine(*shown, xFrom);
}

} // namespace kp
