// The interval one planetary K value covers: three hours, starting at 00, 03, ..., 21 UTC. The
// report, the forecast, the record, the history and the watch all count in it.
#pragma once

#include <QtGlobal>

namespace kp {

inline constexpr int kKpIntervalHours = 3;
inline constexpr qint64 kKpIntervalSeconds = qint64(kKpIntervalHours) * 3600;

} // namespace kp
