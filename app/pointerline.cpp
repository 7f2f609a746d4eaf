/*
 * Turns the X span under the pointer into one line of text. pointerLineText chooses the reader:
 * reportLine for the report's own range, columnLine for a history column wide enough to be summed
 * up, valueLine for a single history value. Each finds its data by position and words it through
 * the shared helpers, so a level or an interval reads the same in all of them. An empty text means
 * there is nothing to say at that place.
 */
#include "app/pointerline.h"

#include "platform/numbers.h"
#include "report/momenttext.h"
#include "report/stormscale.h"

#include <algorithm>
#include <cmath>

namespace kp {
namespace {

constexpr int kIntervalHours = 3;
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// English names whatever the locale. The date must be valid: an invalid one has month 0 and would
// index before the table.
QString monthText(const QDate& date)
{
    return QString::fromLatin1(kMonths[date.month() - 1]);
}

// The months a column spans: "Oct 2003", "Oct–Dec 2003", "Nov 2003–Jan 2004".
QString monthsText(const QDate& first, const QDate& last)
{
    const QString firstYear = QString::number(first.year());
    if (first.year() != last.year())
        return monthText(first) + QLatin1Char(' ') + firstYear + QStringLiteral("–") + monthText(last) +
               QLatin1Char(' ') + QString::number(last.year());
    if (first.month() != last.month())
        return monthText(first) + QStringLiteral("–") + monthText(last) + QLatin1Char(' ') + firstYear;
    return monthText(first) + QLatin1Char(' ') + firstYear;
}

// "Oct 2003: mean 3.1, highest 9o (G5)": the mean to one decimal with the locale's separator.
QString columnLine(const ShownHistory& shown, const PointerColumn& column, const FormatSettings& fs)
{
    const int size = int(shown.columns.size());
    // Both ends are held inside the history, and the end never before the start, so a range that
    // does not fit the shown columns gives an empty text instead of a read past the vector.
    const int first = std::clamp(column.first, 0, size);
    const int end = std::clamp(column.end, first, size);
    if (first == end)
        return QString();
    const QDate from = QDateTime::fromSecsSinceEpoch(shown.columns.moments[std::size_t(first)], Qt::UTC).date();
    // The end is exclusive, so the last month comes from the column before it.
    const QDate to = QDateTime::fromSecsSinceEpoch(shown.columns.moments[std::size_t(end - 1)], Qt::UTC).date();
    const QString months = monthsText(from, to);
    if (column.count == 0 || std::isnan(column.mean) || std::isnan(column.highest))
        return months + QStringLiteral(": no value");
    QString mean = QString::number(column.mean, 'f', 1);
    // QString::number writes a point in every locale, so the separator is put in afterwards.
    mean.replace(QLatin1Char('.'), fs.decimalSeparator);
    return QStringLiteral("%1: mean %2, highest %3 (%4)")
        .arg(months, mean, thirdsText(column.highest), stormLevelName(stormLevel(column.highest)));
}

// "Kp 4o (active)"
QString valueText(double value)
{
    return QStringLiteral("Kp %1 (%2)").arg(thirdsText(value), stormLevelName(stormLevel(value)));
}

// The point the pointer's X reads, as the markers do: the first whose X is not less than x
// (X ascending, one apart), when it lies less than one step right of x; null otherwise.
const KIndexPoint* pointAt(const std::vector<KIndexPoint>& points, double x)
{
    // With points at 4 and 5, an x of 4.3 reads 5, since 5 < 5.3; an x of 5.2 finds none, and so
    // does 2.5, since 4 is not below 3.5.
    for (const KIndexPoint& point : points) {
        if (point.x >= x)
            return point.x < x + 1 ? &point : nullptr;
    }
    return nullptr;
}

QString reportLine(const ViewerModel& model, double xFrom)
{
    // Measured values win; the forecast is read where nothing was measured.
    const KIndexPoint* measured = pointAt(reportPoints(model), xFrom);
    if (measured && !std::isnan(measured->y))
        return intervalText(measured->moment) + QStringLiteral(": ") + valueText(measured->y);
    const KIndexPoint* ahead = pointAt(forecastPoints(model), xFrom);
    if (ahead && !std::isnan(ahead->y))
        return intervalText(ahead->moment) + QStringLiteral(": ") + valueText(ahead->y) + QStringLiteral(", forecast");
    // Reached only when the forecast has no value here either, so a gap is reported as such only
    // after both were tried.
    if (measured)
        return intervalText(measured->moment) + QStringLiteral(": no value");
    return QString();
}

QString valueLine(const ShownHistory& shown, double xFrom)
{
    // Column k has X = k.
    const double index = std::ceil(xFrom);
    // Checked while still a double, before the cast to an index. With 8 columns, 6.2 reads column
    // 7, while 7.2 rounds up to 8 and gives an empty text.
    if (index < 0 || index >= double(shown.columns.size()) || index >= xFrom + 1)
        return QString();
    const std::size_t k = std::size_t(index);
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(shown.columns.moments[k], Qt::UTC);
    const double value = shown.columns.values[k];
    // Four-digit years: a longer range reaches back decades.
    return intervalText(moment, YearDigits::Four) + QStringLiteral(": ") +
           (std::isnan(value) ? QStringLiteral("no value") : valueText(value));
}

} // namespace

QString intervalText(const QDateTime& moment, YearDigits year)
{
    const QDateTime utc = moment.toUTC();
    const int hour = utc.time().hour();
    QString day;
    appendDayText(day, utc.date(), year);
    // The end hour is a plain sum that does not wrap: an interval from 21:00 reads "21-24", not
    // "21-00".
    return QStringLiteral("%1 %2-%3 UTC")
        .arg(day)
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(hour + kIntervalHours, 2, 10, QLatin1Char('0'));
}

QString pointerLineText(const ViewerModel& model, double xFrom, double xTo, const std::optional<PointerColumn>& column,
                        const FormatSettings& fs)
{
    // NaN fails every comparison, so it would pass valueLine's range check and be cast to an
    // index.
    if (!std::isfinite(xFrom) || !std::isfinite(xTo))
        return QString();
    if (model.drawn == HistoryRange::Report)
        return reportLine(model, xFrom);
    const ShownHistory* shown = drawnHistory(model);
    if (!shown || shown->columns.empty())
        return QString();
    // A span of exactly kColumnSummaryPoints still reads as a single value, and so does a wider
    // one that comes without a column.
    if (column && xTo - xFrom > kColumnSummaryPoints)
        return columnLine(*shown, *column, fs);
    return valueLine(*shown, xFrom);
}

} // namespace kp
