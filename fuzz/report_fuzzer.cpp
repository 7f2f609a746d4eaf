// Fuzz target: any bytes as a report. The scan must neither crash nor hang, may fail only with
// the reader's own "'%s' is not a valid date", and what it yields must be consistent: eight
// points per day line, X counting from 0, labels in the "dd.mm.yy hh:nn" form naming the
// point's UTC moment, Y either a K value within 0 to 9 or a gap (NaN), and day lines and failure
// texts of a size that can be shown. What the download's check accepts, the reader reads whole: no
// failure, at least one day, the days consecutive up to the issue day (or the day before, for an
// issue before 03:00 UTC), every value the check saw as written a K value.
#include "platform/failure.h"
#include "report/issuetime.h"
#include "report/report.h"
#include "report/reportcheck.h"

#include <QByteArrayView>
#include <QDateTime>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A fixed now, so a run is repeatable whatever the date.
const QDateTime kNow(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
const int kCurrentYear = kNow.date().year();
constexpr int kFirstValueHour = 3; // an issue before it may end with the day before
constexpr int kValuesPerDay = 8;
constexpr qsizetype kLabelLength = 14; // "dd.mm.yy hh:nn"
constexpr int kHoursPerValue = 3;
constexpr double kLowestK = 0;
constexpr double kHighestK = 9;
// What the reader hands on for display stays readable, whatever the words' lengths.
constexpr qsizetype kMaxDayLineLength = 1000;
constexpr qsizetype kMaxFailureLength = 300;

const QString kDateFailureStart = QStringLiteral("'");
const QString kDateFailureEnd = QStringLiteral("' is not a valid date");

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "report fuzzer: %s\n", what);
        std::abort();
    }
}

kp::FormatSettings dotsAndColons()
{
    kp::FormatSettings fs;
    fs.decimalSeparator = QLatin1Char('.');
    fs.timeSeparator = QLatin1Char(':');
    return fs;
}

void checkContent(const kp::ReportContent& content)
{
    check(content.points.size() == size_t(content.dayLines.size()) * kValuesPerDay,
          "points are not eight per day line");
    for (size_t i = 0; i < content.points.size(); ++i) {
        const kp::KIndexPoint& point = content.points[i];
        check(point.x == double(i), "X does not count from 0");
        check(std::isnan(point.y) || (point.y >= kLowestK && point.y <= kHighestK),
              "a K-index value is neither a gap nor on the K scale");
        check(!std::signbit(point.y), "a K-index value or gap carries a minus sign");
        check(point.label.size() == kLabelLength, "a label is not \"dd.mm.yy hh:nn\"");
        check(point.moment.isValid() && point.moment.timeSpec() == Qt::UTC, "a moment is not a UTC time");
        check(point.moment.time().hour() == int(i % kValuesPerDay) * kHoursPerValue &&
                  point.moment.time().minute() == 0 && point.moment.time().second() == 0,
              "a moment is not its value's three-hour mark");
        check(point.label == point.moment.toString(QStringLiteral("dd.MM.yy hh:mm")),
              "a label does not name its moment");
        if (i % kValuesPerDay != 0) {
            check(point.moment.date() == content.points[i - 1].moment.date(), "a day's moments span two days");
        }
        check(point.color == clLime, "a point is not lime");
    }
    for (const QString& line : content.dayLines) {
        check(line.endsWith(QLatin1Char(' ')), "a day line does not end with a blank");
        check(line.size() <= kMaxDayLineLength, "a day line too long to show");
    }
}

// What the check accepted was read whole.
void checkWhole(QByteArrayView bytes, const kp::ReportContent& content, bool failed)
{
    check(!failed, "the check accepted a report the reader stopped in");
    check(!content.dayLines.isEmpty(), "the check accepted a report without a day");
    for (std::size_t i = kValuesPerDay; i < content.points.size(); i += kValuesPerDay) {
        check(content.points[i - kValuesPerDay].moment.date().addDays(1) == content.points[i].moment.date(),
              "the check accepted days that are not consecutive");
    }
    const std::optional<QDateTime> issued = kp::reportIssueTime(bytes);
    check(issued.has_value(), "the check accepted a report without an issue time");
    const QDate last = content.points.back().moment.date();
    check(last == issued->date() ||
              (issued->time().hour() < kFirstValueHour && last == issued->date().addDays(-1)),
          "the check accepted a report that does not end on its issue day");
    for (const kp::KIndexPoint& point : content.points) {
        check(point.text.isEmpty() || point.text.toDouble() == point.y,
              "the check accepted a value the reader read otherwise");
        check(!point.text.endsWith(QLatin1Char('.')), "the check accepted a value cut after its point");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const kp::FormatSettings fs = dotsAndColons();
    const QByteArrayView bytes(data, qsizetype(size));
    kp::ReportContent content;
    bool failed = false;
    try {
        kp::scanReport(bytes, fs, content, kCurrentYear);
    } catch (const kp::ConvertError& e) {
        failed = true;
        const QString& message = e.message();
        check(message.size() <= kMaxFailureLength, "a failure text too long to show");
        check(message.startsWith(kDateFailureStart) && message.endsWith(kDateFailureEnd),
              "a failure other than the refused date");
        const QString date = message.mid(1, message.size() - 1 - kDateFailureEnd.size());
        check(!date.contains(QLatin1Char(' ')), "the refused date text holds a blank");
        check(date.count(QLatin1Char('.')) >= 2, "the refused date text is not day.month.year");
    }
    // Any other exception escapes and ends the run as a crash.
    checkContent(content);
    const QString reason = kp::checkReport(bytes.toByteArray(), kNow);
    if (reason.isEmpty())
        checkWhole(bytes, content, failed);
    return 0;
}
