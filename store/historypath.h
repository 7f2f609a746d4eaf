// Where the local history lies: $XDG_DATA_HOME/kpviewer/history.sqlite (~/.local/share/kpviewer/
// when XDG_DATA_HOME is not set). Programs pass this path down; tests pass their own.
#pragma once

#include <QString>

namespace kp {

QString defaultHistoryPath();

} // namespace kp
