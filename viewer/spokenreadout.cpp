/*
 * Looks the position up in the curve first and in the forecast only when the curve has no point
 * there; text and value come from the same point.
 */
#include "viewer/spokenreadout.h"

#include "chart/seriessearch.h"
#include "platform/numbers.h"

#include <cmath>

namespace kp {
namespace {

// The point's moment: its label (UTC, as every curve of the window is labelled).
QString momentPart(const Series& series, int i)
{
    const QString label = series.label(i);
    return label.isEmpty() ? QString() : QStringLiteral(" at %1 UTC").arg(label);
}

} // namespace

SpokenReadout spokenReadout(const Series& curve, const Series* forecast, double x, const FormatSettings& fs)
{
    const Series* series = &curve;
    QString prefix = QStringLiteral("Kp ");
    int i = firstAtOrAfter(curve, x);
    // The index alone decides: a NaN point in the curve keeps its index and is read as "No data",
    // even where the forecast has a value.
    if (i < 0 && forecast) {
        series = forecast;
        prefix = QStringLiteral("Forecast Kp ");
        i = firstAtOrAfter(*forecast, x);
    }
    if (i < 0)
        return {QStringLiteral("No value here"), std::numeric_limits<double>::quiet_NaN()};
    const double value = series->y(i);
    if (std::isnan(value))
        return {QStringLiteral("No data") + momentPart(*series, i), value};
    return {prefix + formatFixed(value, fs) + momentPart(*series, i), value};
}

} // namespace kp
