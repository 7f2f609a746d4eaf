// Building daily geomagnetic data reports for the reader's tests: the marker line that starts the
// data, data lines in the report's layout, a report from lines, and a NaN-aware comparison of the
// K values a scan gave.
#pragma once

#include "report/report.h"

#include <QByteArray>
#include <QList>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace kptest {

// A missing value in a table of expected K values.
inline constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// Reads a report file and scans it, as a load does, with a fixed current year.
inline void readReport(const QString& path, const kp::FormatSettings& fs, kp::ReportContent& out,
                       int currentYear = 2026)
{
    kp::scanReport(kp::readReportFile(path), fs, out, currentYear);
}

inline const QByteArray kMarkerLine =
    "#  Date        A     K-indices        A     K-indices        A     K-indices";

// A data line: the date ("2024 03 07"), the two stations' A and K fields and the planetary A, then
// `values` as the planetary K fields.
inline QByteArray dataLine(const QByteArray& date, const QByteArray& values)
{
    return date + "    27  2 1 3 5 0 0 6 4     5  1 5 0 3 0 1 6 6    16   " + values;
}

// A report of the given lines, each ended by `end`.
inline QByteArray reportOf(const QList<QByteArray>& lines, const QByteArray& end = "\r\n")
{
    return lines.join(end) + end;
}

// The points' Y values, in order.
inline std::vector<double> ys(const kp::ReportContent& content)
{
    std::vector<double> values;
    values.reserve(content.points.size());
    for (const kp::KIndexPoint& point : content.points)
        values.push_back(point.y);
    return values;
}

// Whether two lists of K values are equal, a gap (NaN) matching only a gap.
inline ::testing::AssertionResult sameValues(const std::vector<double>& actual,
                                             const std::vector<double>& expected)
{
    auto text = [](const std::vector<double>& values) {
        std::string s;
        for (const double v : values)
            s += (std::isnan(v) ? std::string("gap") : std::to_string(v)) + " ";
        return s;
    };
    bool same = actual.size() == expected.size();
    for (size_t i = 0; same && i < actual.size(); ++i)
        same = std::isnan(expected[i]) ? std::isnan(actual[i]) : actual[i] == expected[i];
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << text(actual) << "\nwanted " << text(expected);
}

} // namespace kptest
