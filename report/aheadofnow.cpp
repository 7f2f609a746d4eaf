/*
 * Compares issue times with a given now and words the reason for a refusal.
 */
#include "report/aheadofnow.h"

#include "platform/formatsettings.h"
#include "report/momenttext.h"

namespace kp {

bool tooFarAhead(const QDateTime& moment, const QDateTime& now)
{
    // The limit itself still passes: exactly 86400 seconds ahead is not too far. An invalid moment
    // or now also gives false.
    return moment.isValid() && now.isValid() && now.secsTo(moment) > kMaxIssueAheadSeconds;
}

QString issuedAheadReason(const QString& what, const std::optional<QDateTime>& issued, const QDateTime& now)
{
    if (!issued || !tooFarAhead(*issued, now))
        return QString();
    return QStringLiteral("the %1's issue time, %2, lies more than a day after now")
        .arg(what, reasonMomentText(*issued));
}

QString reasonMomentText(const QDateTime& moment)
{
    // Default settings instead of the user's locale keep the wording the same everywhere, and
    // converting first makes the "UTC" suffix true.
    return momentText(moment.toUTC(), FormatSettings{}, YearDigits::Four) + QStringLiteral(" UTC");
}

} // namespace kp
