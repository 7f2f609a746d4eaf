// The CSV writer: rows by time, then kind, within a moment, the kind column only when asked,
// values as written, gaps empty, and RFC 4180 quotes where a field needs them.
#include "app/csvexport.h"

#include <QTextStream>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Day of November 2023 and full hour, in UTC.
QDateTime utc(int day, int hour)
{
    return QDateTime(QDate(2023, 11, day), QTime(hour, 0), Qt::UTC);
}

QString written(const std::vector<kp::CsvRow>& rows, kp::CsvColumns columns)
{
    QString text;
    QTextStream out(&text);
    kp::writeCsv(out, rows, columns);
    out.flush();
    return text;
}

TEST(CsvExport, RowsByTimeThenKindAndTheKindColumnOnlyWhenAsked)
{
    // Given out of order, so the expected texts hold only if the writer sorts. The second row's
    // moment reads 13:00 at one hour ahead of UTC, which is the same moment as the forecast's
    // 12:00; the two tie on time, and the kind decides: "forecast" before "report", though the
    // report was given first.
    const std::vector<kp::CsvRow> rows = {
        {utc(2, 0), "3.00", "report"},
        {utc(1, 12).toOffsetFromUtc(3600), "", "report"}, // a gap, its moment in another zone
        {utc(1, 12), "4.67", "forecast"},
        {utc(1, 9), "2", "report"},
    };
    // "2" and "3.00" come out just as given, so values are not reformatted, and the gap leaves
    // nothing between its two commas.
    EXPECT_EQ(written(rows, kp::CsvColumns::TimeValueAndKind), "time_utc,kp,kind\n"
                                                               "2023-11-01T09:00:00Z,2,report\n"
                                                               "2023-11-01T12:00:00Z,4.67,forecast\n"
                                                               "2023-11-01T12:00:00Z,,report\n"
                                                               "2023-11-02T00:00:00Z,3.00,report\n");
    // The kind still orders the rows when its column is left out: 4.67, the forecast, stays ahead
    // of the report's gap at 12:00.
    EXPECT_EQ(written(rows, kp::CsvColumns::TimeAndValue), "time_utc,kp\n"
                                                           "2023-11-01T09:00:00Z,2\n"
                                                           "2023-11-01T12:00:00Z,4.67\n"
                                                           "2023-11-01T12:00:00Z,\n"
                                                           "2023-11-02T00:00:00Z,3.00\n");
}

TEST(CsvExport, FieldsThatNeedQuotesGetThem)
{
    // The comma in 1,5 would otherwise split the field in two. In the kind, each inner quote is
    // doubled and the whole field is quoted, so a "b" becomes "a ""b""".
    EXPECT_EQ(written({{utc(1, 0), "1,5", "a \"b\""}}, kp::CsvColumns::TimeValueAndKind),
              "time_utc,kp,kind\n2023-11-01T00:00:00Z,\"1,5\",\"a \"\"b\"\"\"\n");
}

TEST(CsvExport, ReportAndForecastPointsAreRowsOfTheirTextAndKind)
{
    std::vector<kp::KIndexPoint> points(2);
    points[0].y = 2.33;
    points[0].text = QStringLiteral("2.33");
    points[0].moment = utc(1, 0);
    // A gap: the value is not a number and the text is left unset, which must give an empty field,
    // not "nan".
    points[1].y = std::numeric_limits<double>::quiet_NaN();
    points[1].moment = utc(1, 3);
    const std::vector<kp::CsvRow> rows = kp::reportRows(points);
    // ASSERT, not EXPECT: the lines below index the rows and must not run if there are fewer.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value, QStringLiteral("2.33"));
    EXPECT_EQ(rows[0].kind, QStringLiteral("report"));
    EXPECT_EQ(rows[1].value, QString());
    EXPECT_EQ(rows[1].moment, utc(1, 3));

    // The same points as a forecast: kind "forecast", sorted before the report's rows of a moment.
    std::vector<kp::CsvRow> both = kp::forecastRows(points);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].kind, QStringLiteral("forecast"));
    EXPECT_EQ(both[0].value, QStringLiteral("2.33"));
    // The report's rows go in front, so finding the forecast first at both 00:00 and 03:00 shows
    // that the writer ordered them, not the input.
    both.insert(both.begin(), rows.begin(), rows.end());
    EXPECT_EQ(written(both, kp::CsvColumns::TimeValueAndKind), "time_utc,kp,kind\n"
                                                               "2023-11-01T00:00:00Z,2.33,forecast\n"
                                                               "2023-11-01T00:00:00Z,2.33,report\n"
                                                               "2023-11-01T03:00:00Z,,forecast\n"
                                                               "2023-11-01T03:00:00Z,,report\n");
}

} // namespace
