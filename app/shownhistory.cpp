#include "app/shownhistory.h"

#include "report/momenttext.h"
#include "report/record.h"

#include <QDate>
#include <algorithm>
#include <utility>

namespace kp {
namespace {

constexpr qint64 kSecondsPerDay = 24 * 3600;
constexpr qint64 kSecondsPerHour = 3600;
// The Julian day of 1970-01-01, where UTC seconds count from.
constexpr qint64 kEpochJulianDay = 2440588;

// Floor division: moments before 1970 are negative.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// The UTC day of a stored moment.
QDate dayOf(qint64 moment)
{
    return QDate::fromJulianDay(kEpochJulianDay + floorDiv(moment, kSecondsPerDay));
}

} // namespace

QString historyLabel(qint64 moment, const FormatSettings& fs)
{
    // The day and hour by arithmetic, without a time zone: the chart asks for labels as it draws.
    const qint64 day = floorDiv(moment, kSecondsPerDay);
    const qint64 second = moment - day * kSecondsPerDay;
    QString text;
    text.reserve(16);
    appendMomentText(text, QDate::fromJulianDay(kEpochJulianDay + day), int(second / kSecondsPerHour),
                     int(second % kSecondsPerHour / 60), fs, YearDigits::Four);
    return text;
}

std::function<QString(int index)> shownHistoryLabels(const ShownHistory& shown, const FormatSettings& fs)
{
    if (shown.columns.empty())
        return {};
    return [first = shown.columns.moments.front(), fs](int index) {
        return historyLabel(first + qint64(index) * kKpIntervalSeconds, fs);
    };
}

ShownHistory shownHistory(HistoryRange range, HistoryColumns columns)
{
    ShownHistory shown;
    shown.range = range;
    shown.recordShown = std::any_of(columns.sources.begin(), columns.sources.end(), [](HistorySource source) {
        return source == HistorySource::DefinitiveRecord || source == HistorySource::PreliminaryRecord;
    });
    shown.columns = std::move(columns);
    return shown;
}

QString shownHistoryText(const ShownHistory& shown)
{
    if (shown.recordShown)
        return QString::fromUtf8(kRecordCredit);
    if (!shown.columns.empty())
        return QString();
    if (shown.held && shown.range == HistoryRange::Year) {
        // Values, but none in the range (a record imported that ends before it): say up to when.
        QString from;
        QString to;
        appendDayText(from, dayOf(shown.held->first), YearDigits::Four);
        appendDayText(to, dayOf(shown.held->last), YearDigits::Four);
        return QStringLiteral("The history holds values from %1 to %2 (UTC), none in the last year; "
                              "\"All\" shows them. Every report loaded is kept from now on.")
            .arg(from, to);
    }
    return shown.range == HistoryRange::Year
               ? QStringLiteral("Nothing is stored for the last year yet. \"Load the record since 1932\" "
                                "brings GFZ Potsdam's record; every report loaded is kept from now on.")
               : QStringLiteral("Nothing is stored yet. \"Load the record since 1932\" brings GFZ Potsdam's "
                                "record; every report loaded is kept from now on.");
}

QString readingHistoryText()
{
    return QStringLiteral("Reading the history…");
}

} // namespace kp
