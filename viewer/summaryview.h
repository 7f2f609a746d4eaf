// The summary line as the window shows it: rich text with the level in its colour and the
// staleness in a warning style.
#pragma once

#include "app/summary.h"

#include <QString>

namespace kp {

QString summaryRichText(const Summary& summary);

} // namespace kp
