#include "report/reportcheck.h"

#include "report/aheadofnow.h"
#include "report/datewords.h"
#include "report/issuetime.h"
#include "report/lines.h"
#include "report/momenttext.h"
#include "report/refusedcontent.h"
#include "report/report.h"
#include "report/wordat.h"

#include <QByteArrayView>
#include <QDate>
#include <cmath>
#include <optional>

namespace kp {
namespace {

// A report issued before this hour (UTC) may end with the day before its issue day: the issue
// day's first interval has not ended, so the day has no value yet.
constexpr int kFirstValueHour = kKpIntervalHours;
const QString kReportKind = QStringLiteral("report");

// NOAA's mark of a missing planetary value, in the decimal and in the whole-number layout.
bool isMissingMark(QStringView field)
{
    return field == u"-1.00" || field == u"-1";
}

// A planetary value as NOAA writes one: digits, or digits, "." and digits ("2.33"), on the K scale.
// "1." (a value cut after its point) is none.
bool isWrittenKValue(QStringView field)
{
    const qsizetype point = field.indexOf(QLatin1Char('.'));
    const bool written =
        point < 0 ? allDigits(field) : allDigits(field.first(point)) && allDigits(field.sliced(point + 1));
    return written && !std::isnan(kIndexValue(field));
}

QString dayText4(const QDate& date)
{
    QString text;
    appendDayText(text, date, YearDigits::Four);
    return text;
}

// What makes a dated data line not whole in NOAA's layout; empty when it is whole.
QString lineFault(const std::vector<QStringView>& fields)
{
    if (fields.size() != std::size_t(kReportFields))
        return QStringLiteral("it has %1 fields, not %2").arg(fields.size()).arg(kReportFields);
    for (int i = 0; i < kValuesPerDay; ++i) {
        const QStringView field = fields[std::size_t(kFirstPlanetaryField - 1 + i)];
        if (!isMissingMark(field) && !isWrittenKValue(field))
            return QStringLiteral(
                       "its planetary K value from %1:00 UTC is neither a K value nor the mark of a "
                       "missing one")
                .arg(i * kKpIntervalHours, 2, 10, QLatin1Char('0'));
    }
    return QString();
}

QString cutLine(qsizetype lineNumber, const QString& why)
{
    return QStringLiteral("line %1 of the report is cut or damaged: %2").arg(lineNumber).arg(why);
}

} // namespace

QString checkReport(const QByteArray& bytes, const QDateTime& now)
{
    if (bytes.size() > kMaxReportSize)
        return QStringLiteral("the server sent more than %1 MiB").arg(kMaxReportSize / (1024 * 1024));
    const int year = now.toUTC().date().year();
    bool marked = false;
    qsizetype lineNumber = 0;
    std::optional<QDate> lastDay;
    bool lastLineIsData = false;
    QString fault; // the first data line's that is not whole
    Lines lines(bytes);
    while (const std::optional<QByteArrayView> line = lines.next()) {
        ++lineNumber;
        lastLineIsData = false;
        if (!marked) {
            marked = isMarkerLine(*line);
            continue;
        }
        if (!isDataLine(*line))
            continue;
        lastLineIsData = true;
        const QString text = QString::fromLatin1(*line);
        const std::vector<QStringView> fields = splitFields(text);
        const std::optional<QDate> date = dataLineDate(fields, year);
        if (!lastDay && !date)
            break; // the reader would stop at the first day: no report
        if (!fault.isEmpty())
            continue;
        if (!date) {
            fault = cutLine(lineNumber, QStringLiteral("its date is not a calendar date"));
        } else if (const QString why = lineFault(fields); !why.isEmpty()) {
            fault = cutLine(lineNumber, why);
        } else if (lastDay && lastDay->addDays(1) != *date) {
            fault = QStringLiteral("line %1 of the report does not follow the day before: %2 after %3")
                        .arg(lineNumber)
                        .arg(dayText4(*date), dayText4(*lastDay));
        }
        if (date)
            lastDay = date;
    }
    if (!lastDay)
        return refusedContentReason(bytes, kReportKind);

    const std::optional<QDateTime> issued = reportIssueTime(bytes);
    if (!issued)
        return QStringLiteral("the report has no issue time (its \":Issued:\" line)");
    if (const QString ahead = issuedAheadReason(kReportKind, issued, now); !ahead.isEmpty())
        return ahead;
    if (!fault.isEmpty())
        return fault;
    if (lastLineIsData && !bytes.endsWith('\n'))
        return QStringLiteral("line %1 of the report is cut: it has no line end").arg(lineNumber);
    const QDate issueDay = issued->toUTC().date();
    const bool dayBeforeWillDo = issued->toUTC().time().hour() < kFirstValueHour;
    if (*lastDay != issueDay && !(dayBeforeWillDo && *lastDay == issueDay.addDays(-1)))
        return QStringLiteral("the report ends on %1, not on its issue day %2")
            .arg(dayText4(*lastDay), dayText4(issueDay));
    return QString();
}

} // namespace kp
