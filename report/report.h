// Reading the daily geomagnetic data report (DGD.txt): the planetary K-index of every three-hour
// interval of each day, as chart points, and one day-list line per day.
//
// The scan: a marker line (containing "#  Date") switches reading on for the lines after it.
// After it every line is a data line (one day), whatever missing values ("-1") it holds, except
// lines that hold nothing (empty or blanks only) and the report's own comment and header lines
// (starting with "#" or ":"), which are passed over. A data line's fields (splitFields) are, in
// both of the report's layouts, 30: year, month, day, two stations' A and 8 K, the planetary A,
// and the eight planetary K values as fields 23 to 30. A planetary value that is missing from the
// line, negative (the report's "-1" or "-1.00"), off the K scale or not a number is a gap: its
// point keeps its X and label and has Y = NaN, so today's day shows up to its last known value.
#pragma once

#include "platform/colors.h"
#include "platform/formatsettings.h"
#include "platform/kpinterval.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kp {

// The text that makes a line the marker line: the data lines follow it.
inline constexpr QByteArrayView kReportMarker = "#  Date";
// A data line's fields in NOAA's layout, the planetary K values among them.
inline constexpr int kReportFields = 30;
inline constexpr int kFirstPlanetaryField = 23; // the planetary K values are fields 23 to 30
inline constexpr int kValuesPerDay = 8;

struct KIndexPoint
{
    double x = 0; // the point's index in the report
    double y = 0;
    QString label;    // the moment, "dd.mm.yy hh:nn" with the locale's time separator
    QDateTime moment; // the value's moment, UTC
    QString text;     // the planetary field as the report wrote it ("2.33", "2"); empty for a gap
    TColor color = clLime;
};

// What a report yields. Point k has X = k.
struct ReportContent
{
    std::vector<KIndexPoint> points;
    QStringList dayLines;
};

// The whole file's bytes; throws InOutError ("File not found", "File access denied", ...).
QByteArray readReportFile(const QString& fileName);

// Scans report bytes into `out`, appending. A refused date throws ConvertError
// "'%s' is not a valid date"; what was read before it stays in `out`.
// `currentYear` (the clock's) places one- and two-digit years (the hundred years from
// currentYear - 50).
void scanReport(QByteArrayView bytes, const FormatSettings& fs, ReportContent& out, int currentYear);

// Whether a line is the marker line, after which the data lines come.
bool isMarkerLine(QByteArrayView line);

// Whether a line after the marker holds a day: every line but one that holds nothing (empty or
// blanks only) and the report's comment and header lines (starting with "#" or ":").
bool isDataLine(QByteArrayView line);

// The day of a data line, by the scan's own field rules; nullopt when the scan refuses its date.
std::optional<QDate> dataLineDate(QByteArrayView line, int currentYear);
// The same from a data line's fields (report/wordat.h, splitFields).
std::optional<QDate> dataLineDate(const std::vector<QStringView>& fields, int currentYear);

// The day of a data line from its year, month and day words: whole numbers making a real
// calendar date, whatever the locale. nullopt when they do not.
std::optional<QDate> reportDate(QStringView year, QStringView month, QStringView day, int currentYear);

// A planetary K value field: a 32-bit whole number or a plain decimal number written with "."
// (the report's notation, whatever the locale) within the K scale 0 to 9. Anything else (empty,
// negative as the report marks a missing value, above 9, not a number) is a gap: quiet NaN.
double kIndexValue(QStringView field);

// A point's label: the moment written as "dd.mm.yy hh:nn" (report/momenttext.h).
QString kIndexLabel(const QDate& date, int hour, const FormatSettings& fs);

} // namespace kp
