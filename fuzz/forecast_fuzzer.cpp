// Fuzz target: any bytes as a three-day forecast. The reader must neither crash nor hang nor
// throw, and what it yields must be consistent: no points, or 24 in time order over three days in
// a row near the issue day, each at its interval's UTC start, with a K value within 0 to 9 or a
// gap and a value text of a size that can be shown; the check accepts exactly what reads as a
// forecast within the size cap, issued no more than a day after now.
#include "report/aheadofnow.h"
#include "report/forecast.h"

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kLowestK = 0;
constexpr double kHighestK = 9;
constexpr qint64 kMaxDaysFromIssue = 7;
constexpr qsizetype kMaxValueTextLength = 19; // 16 characters and "..."
// A fixed now, so a run is repeatable whatever the date.
const QDateTime kNow(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "forecast fuzzer: %s\n", what);
        std::abort();
    }
}

void checkContent(const kp::ForecastContent& content)
{
    if (content.issued) {
        check(content.issued->isValid() && content.issued->timeSpec() == Qt::UTC,
              "the issue time is not UTC");
    }
    check(content.days.empty() || content.days.size() == std::size_t(kp::kForecastDays), "not three days");
    check(content.days.empty() || content.issued, "days without an issue time");
    check(content.points.size() == (content.days.empty() ? 0u : std::size_t(kp::kForecastPoints)),
          "points without days, or not 24");
    for (std::size_t d = 0; d < content.days.size(); ++d) {
        check(content.days[d].isValid(), "an invalid day");
        if (d > 0) {
            check(content.days[d - 1].daysTo(content.days[d]) == 1, "days not in a row");
        }
    }
    if (!content.days.empty()) {
        check(std::abs(content.issued->date().daysTo(content.days.front())) <= kMaxDaysFromIssue,
              "the days lie far from the issue day");
    }
    bool allKnown = true;
    for (std::size_t k = 0; k < content.points.size(); ++k) {
        const kp::ForecastPoint& point = content.points[k];
        const int d = int(k) / kp::kForecastIntervals;
        const int i = int(k) % kp::kForecastIntervals;
        check(point.start == QDateTime(content.days[std::size_t(d)],
                                       QTime(i * kp::kKpIntervalHours, 0), Qt::UTC),
              "a point is not at its interval's start");
        check(point.start.timeSpec() == Qt::UTC, "a point's start is not UTC");
        check(std::isnan(point.value) || (point.value >= kLowestK && point.value <= kHighestK),
              "a value is neither a gap nor on the K scale");
        check(std::isnan(point.value) || !point.text.isEmpty(), "a value without its text");
        check(point.text.size() <= kMaxValueTextLength, "a value text too long to show");
        allKnown = allKnown && !std::isnan(point.value);
    }
    check(content.readsAsForecast() == (!content.points.empty() && allKnown),
          "reads as a forecast without all 24 values, or not with them");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const kp::ForecastContent content = kp::readForecast(bytes);
    checkContent(content);
    const QString reason = kp::checkForecast(bytes, kNow);
    check(reason.isEmpty() == (bytes.size() <= kp::kMaxForecastSize && content.readsAsForecast() &&
                               !kp::tooFarAhead(*content.issued, kNow)),
          "the check disagrees with the reader");
    check(reason.size() < 200, "a reason too long to show");
    return 0;
}
