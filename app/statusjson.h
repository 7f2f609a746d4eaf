// The state for a status bar: one JSON object in the form the common bars' custom modules take as
// it is. "text" is short ("Kp 5-", "Kp 4o ~5.3" with a fresh estimate), "tooltip" the whole summary, "class"
// the level ("quiet", "active", "g1" ... "g5"; "stale" when the newest value is old; "error" when there is no
// value to show) and "percentage" the latest value as a share of 9, rounded.
#pragma once

#include "app/summary.h"
#include "report/report.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <vector>

namespace kp {

// The state of a loaded report with its summary (the summary's staleness decides "stale").
QJsonObject statusJson(const Summary& summary, const std::vector<KIndexPoint>& points);

// The state when nothing could be shown: class "error", `reason` as the tooltip.
QJsonObject errorStatusJson(const QString& reason);

// The object on one line, without its line end.
QByteArray statusLine(const QJsonObject& status);

} // namespace kp
