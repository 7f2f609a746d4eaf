#include "store/historyvalue.h"

namespace kp {

QString historySourceName(HistorySource source)
{
    switch (source) {
    case HistorySource::Report:
        return QStringLiteral("report");
    case HistorySource::PreliminaryRecord:
        return QStringLiteral("record-preliminary");
    case HistorySource::DefinitiveRecord:
        return QStringLiteral("record");
    case HistorySource::None:
        break;
    }
    return QString();
}

HistorySource historySourceOf(int stored)
{
    for (const HistorySource source : kStoredHistorySources) {
        if (int(source) == stored)
            return source;
    }
    return HistorySource::None;
}

} // namespace kp
