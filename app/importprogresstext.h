// How the Kp record's import tells its progress: one line of text and a percentage, for the
// window's progress dialog and the command line's progress line alike.
#pragma once

#include "app/historyimport.h"

#include <QString>

namespace kp {

// "Downloading the Kp record: 45% (9.1 of 20.2 MB)", "Downloading the Kp record: 9.1 MB" when
// the size is unknown, "Merging the Kp record into the history: 60% (162000 of 270000 intervals)".
QString importProgressText(const ImportProgress& progress);

// 0 to 100; -1 when the total is unknown.
int importProgressPercent(const ImportProgress& progress);

} // namespace kp
