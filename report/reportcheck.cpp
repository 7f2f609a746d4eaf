#include "report/reportcheck.h"

#include "report/lines.h"
#include "report/refusedcontent.h"
#include "report/report.h"

#include <QByteArrayView>

namespace kp {

QString checkReport(const QByteArray& bytes, int currentYear)
{
    if (bytes.size() > kMaxReportSize)
        return QStringLiteral("the server sent more than %1 MiB").arg(kMaxReportSize / (1024 * 1024));
    bool marked = false;
    Lines lines(bytes);
    while (const std::optional<QByteArrayView> line = lines.next()) {
        if (!marked) {
            marked = isMarkerLine(*line);
        } else if (isDataLine(*line)) {
            // The reader stops at the first date it refuses, so the first day must be dated.
            if (dataLineDate(*line, currentYear))
                return {};
            break;
        }
    }
    return refusedContentReason(bytes, QStringLiteral("report"));
}

} // namespace kp
