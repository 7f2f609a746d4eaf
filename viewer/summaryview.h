// The summary line as the window shows it: rich text with the level (and the forecast's from G1
// on) in its colour, the staleness in a warning style, and the history's line (the record's
// credit) quieter.
#pragma once

#include "app/summary.h"

#include <QString>

namespace kp {

QString summaryRichText(const Summary& summary);

// Before any report: the idle text, and the history's line when a longer range is shown.
QString idleSummaryRichText(const QString& history);

} // namespace kp
