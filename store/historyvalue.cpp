/*
 * Maps stored numbers back to history sources.
 */
#include "store/historyvalue.h"

namespace kp {

HistorySource historySourceOf(int stored)
{
    for (const HistorySource source : kStoredHistorySources) {
        if (int(source) == stored)
            return source;
    }
    // Also reached for 0, as None is not listed.
    return HistorySource::None;
}

} // namespace kp
