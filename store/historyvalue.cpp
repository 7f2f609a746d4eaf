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

} // namespace kp
