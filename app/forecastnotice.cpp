/*
 * Chooses the text about the forecast from the download's outcome, the copy read after it and
 * whether its points are shown. A download that worked speaks only when nothing is shown; a failed
 * one gives its reason first and then what the kept copy offers.
 */
#include "app/forecastnotice.h"

#include "app/downloadnotice.h"
#include "report/momenttext.h"

namespace kp {
namespace {

// "issued 13.12.26 22:05 UTC", or nothing when the copy names no issue time.
QString issuedText(const LoadedForecast& copy, const FormatSettings& fs)
{
    // The text brings its own leading space, so that "the forecast%1" reads properly with an issue
    // time and without one.
    if (!copy.content.issued)
        return QString();
    return QStringLiteral(" issued ") + utcMomentText(*copy.content.issued, fs);
}

// What the kept copy is, when it is not shown.
QString keptCopyText(const LoadedForecast& copy, const FormatSettings& fs)
{
    if (copy.usable()) {
        // A usable copy names its issue time.
        return QStringLiteral("The kept forecast, issued %1, ends before the report's newest value.")
            .arg(utcMomentText(copy.content.issued.value_or(QDateTime()), fs));
    }
    // Tested before the failure text, because an unread copy carries a reason too and would
    // otherwise be described as one that is refused.
    if (!copy.read)
        return QStringLiteral("There is no kept forecast.");
    if (!copy.failure.isEmpty())
        return QStringLiteral("The kept forecast is not shown: %1").arg(withFullStop(copy.failure));
    return QStringLiteral("The kept %1 does not read as a forecast.").arg(kForecastFileName);
}

} // namespace

QString forecastNotice(const FetchOutcome* fetched, const LoadedForecast& copy, bool shown,
                       const FormatSettings& fs)
{
    // An outcome without attempts counts as no try; front() further down relies on this return.
    if (!fetched || fetched->attempts.empty())
        return QString();
    if (fetched->ok()) {
        if (shown)
            return QString();
        if (copy.usable())
            return QStringLiteral("No forecast: the forecast%1 ends before the report's newest value.")
                .arg(issuedText(copy, fs));
        // Both texts go into one arg call, so a percent sign inside the first is not taken for a
        // placeholder.
        if (!copy.read)
            return QStringLiteral("No forecast: %1 could not be read: %2")
                .arg(kForecastFileName, withFullStop(copy.failure));
        if (!copy.failure.isEmpty())
            return QStringLiteral("No forecast: %1").arg(withFullStop(copy.failure));
        return QStringLiteral("No forecast: %1 does not read as a forecast.").arg(kForecastFileName);
    }
    const QString head =
        QStringLiteral("The forecast download failed: ") + withFullStop(fetched->attempts.front().reason);
    if (shown)
        return head + QStringLiteral("\nShowing the forecast%1.").arg(issuedText(copy, fs));
    return head + QLatin1Char('\n') + keptCopyText(copy, fs);
}

} // namespace kp
