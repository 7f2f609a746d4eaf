#include "report/reportcheck.h"

#include "report/firstwords.h"
#include "report/lines.h"
#include "report/report.h"

#include <QByteArrayView>

namespace kp {

namespace {

QString notAReport(const QString& what)
{
    return QStringLiteral("the server sent something that is not a report: %1").arg(what);
}

} // namespace

QString checkReport(const QByteArray& bytes, int currentYear)
{
    if (bytes.size() > kMaxReportSize)
        return QStringLiteral("the server sent more than %1 MiB").arg(kMaxReportSize / (1024 * 1024));
    if (bytes.isEmpty())
        return notAReport(QStringLiteral("it is empty"));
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
    const QString shown = firstWords(bytes);
    return notAReport(shown.isEmpty() ? QStringLiteral("only blanks") : shown);
}

} // namespace kp
