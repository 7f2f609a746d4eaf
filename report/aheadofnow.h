// Nothing dated after now is trusted. A text product (the report, the forecast) whose issue time
// lies more than kMaxIssueAheadSeconds after the clock's now is refused as a whole, before it
// replaces a copy and when a kept copy is read; the slack is for a clock that runs a little
// behind. What such a product holds for intervals after now is shown but never stored or alerted
// (the store and the alert decisions keep to now itself).
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace kp {

// How far after now an issue time may lie.
inline constexpr qint64 kMaxIssueAheadSeconds = 24 * 3600;

// Whether `moment` lies more than kMaxIssueAheadSeconds after `now`.
bool tooFarAhead(const QDateTime& moment, const QDateTime& now);

// The empty text when `issued` (nullopt: none known) is not too far ahead of `now`; otherwise the
// reason, e.g. "the report's issue time, 15.12.9999 02:30 UTC, lies more than a day after now".
// `what` names the product ("report", "forecast").
QString issuedAheadReason(const QString& what, const std::optional<QDateTime>& issued, const QDateTime& now);

// A moment as a reason writes it: "15.12.9999 02:30 UTC", all four digits of the year (a date far
// ahead must not read as one of the last century).
QString reasonMomentText(const QDateTime& moment);

} // namespace kp
