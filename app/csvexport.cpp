/*
 * Brings values of the report, the forecast and the history into one row shape and writes such
 * rows as CSV text. The row builders only label and copy, in the order given; writeCsv sorts its
 * own copy of the rows, so a caller may join the builders' lists in whatever order suits it. No
 * state is kept between calls.
 */
#include "app/csvexport.h"

#include "store/sourcekinds.h"

#include <algorithm>

namespace kp {
namespace {

const QString kHeader = QStringLiteral("time_utc,kp");
const QString kKindHeader = QStringLiteral(",kind");

// A field as RFC 4180 wants it: in quotes, its quotes doubled, when it holds a comma, a quote or a
// line end; as it is otherwise.
QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // The inner quotes are doubled before the outer pair goes on, or that pair would be doubled
    // too: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Every point as a row of the kind, gaps included.
std::vector<CsvRow> pointRows(const std::vector<KIndexPoint>& points, const QString& kind)
{
    std::vector<CsvRow> rows;
    rows.reserve(points.size());
    for (const KIndexPoint& point : points)
        rows.push_back({point.moment, point.text, kind});
    return rows;
}

} // namespace

std::vector<CsvRow> reportRows(const std::vector<KIndexPoint>& points)
{
    return pointRows(points, sourceKindWord(SourceKind::Report));
}

std::vector<CsvRow> forecastRows(const std::vector<KIndexPoint>& points)
{
    return pointRows(points, sourceKindWord(SourceKind::Forecast));
}

std::vector<CsvRow> historyRows(const HistoryColumns& columns)
{
    // The loop reads moments, texts and sources by one index, so the columns must have been read
    // with their texts, one for each moment.
    Q_ASSERT(columns.texts.size() == columns.size());
    std::vector<CsvRow> rows;
    rows.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns.sources[i] == HistorySource::None)
            continue;
        rows.push_back({QDateTime::fromSecsSinceEpoch(columns.moments[i], Qt::UTC),
                        columns.texts[i],
                        historySourceName(columns.sources[i])});
    }
    return rows;
}

void writeCsv(QTextStream& out, std::vector<CsvRow> rows, CsvColumns columns)
{
    // Kinds compare as text, so within a moment "forecast" comes before "record" and "record"
    // before "report". Rows equal in both keep the caller's order.
    std::stable_sort(rows.begin(), rows.end(), [](const CsvRow& a, const CsvRow& b) {
        if (a.moment != b.moment)
            return a.moment < b.moment;
        return a.kind < b.kind;
    });
    const bool withKind = columns == CsvColumns::TimeValueAndKind;
    out << kHeader << (withKind ? kKindHeader : QString()) << '\n';
    for (const CsvRow& row : rows) {
        // The conversion to UTC is what makes the ISO text end in Z.
        out << row.moment.toUTC().toString(Qt::ISODate) << ',' << csvField(row.value);
        if (withKind)
            out << ',' << csvField(row.kind);
        out << '\n';
    }
}

} // namespace kp
