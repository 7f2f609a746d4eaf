// The summary line as the window shows it: rich text with the level (and the forecast's from G1
// on, and the estimate's on the now line) in its colour, the staleness in a warning style, and the history's
// line (the record's credit) quieter.
#pragma once

#include "app/summary.h"

#include <QString>

namespace kp {

QString summaryRichText(const Summary& summary);

// The now line, the estimate in its level's colour; empty when there is none.
QString nowRichText(const Summary& summary);

// Before any report: the idle text, the now line and its early alert (of `now`, when it has them), and the
// history's line when a longer range is shown.
QString idleSummaryRichText(const QString& history, const Summary& now = {});

} // namespace kp
