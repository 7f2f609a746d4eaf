// Fuzz target: any bytes as the Kp record. The scan must neither crash nor hang, and what it
// yields must be consistent: every interval on a three-hour mark, its Kp either missing (NaN, no
// text) or on the K scale with the text it was read from, the first refused line named when any
// was refused and never otherwise, and the check's reason one short line. A file the check takes
// holds enough intervals, none refused, in time order, the last one news at now.
#include "report/aheadofnow.h"
#include "report/record.h"

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kLowestKp = 0;
constexpr double kHighestKp = 9;
// What the reader hands on for display stays readable, whatever the lines' lengths.
constexpr qsizetype kMaxReasonLength = 300;
// A fixed now, so a run is repeatable whatever the date.
const QDateTime kNow(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "record fuzzer: %s\n", what);
        std::abort();
    }
}

void checkContent(const kp::RecordContent& content)
{
    for (std::size_t i = 0; i < content.intervals.size(); ++i) {
        const kp::RecordInterval& interval = content.intervals[i];
        check(interval.start % kp::kKpIntervalSeconds == 0, "an interval off the three-hour marks");
        if (std::isnan(interval.kp)) {
            check(interval.text.isEmpty(), "a missing value with a text");
        } else {
            check(interval.kp >= kLowestKp && interval.kp <= kHighestKp, "a Kp off the K scale");
            check(!std::signbit(interval.kp), "a Kp with a minus sign");
            check(interval.text.toDouble() == interval.kp, "a Kp that is not its text's value");
        }
    }
    check((content.refusedLines > 0) == (content.firstRefusedLine > 0), "refused lines without the first named");
    check((content.refusedLines > 0) == !content.firstRefusedReason.isEmpty(), "a refused line without a reason");
    check(content.firstRefusedReason.size() <= kMaxReasonLength, "a reason too long to show");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    kp::RecordContent content;
    kp::scanRecord(bytes, content);
    checkContent(content);
    const QString reason = kp::checkRecord(bytes, content, kNow);
    check(reason.size() <= kMaxReasonLength, "a check reason too long to show");
    check(!reason.contains(QLatin1Char('\n')), "a check reason of more than one line");
    if (reason.isEmpty()) {
        check(qsizetype(content.intervals.size()) >= kp::kMinRecordIntervals, "a record too short taken");
        check(content.refusedLines == 0, "a record with a refused line taken");
        for (std::size_t i = 1; i < content.intervals.size(); ++i)
            check(content.intervals[i].start > content.intervals[i - 1].start, "a record out of order taken");
        const QDateTime last = QDateTime::fromSecsSinceEpoch(content.intervals.back().start, Qt::UTC);
        check(!kp::tooFarAhead(last, kNow), "a record running past now taken");
        check(last.secsTo(kNow) <= kp::kMaxRecordAgeSeconds, "a record out of date taken");
    }
    return 0;
}
