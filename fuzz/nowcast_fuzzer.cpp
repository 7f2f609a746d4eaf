// Fuzz target: any bytes as NOAA's one-minute estimated Kp. The reader must neither crash nor hang
// nor throw, and what it yields must be consistent: a reason or estimates, never both and never
// neither; the estimates in strictly rising UTC time, each within 0 to 9; the check agrees with
// the reader within the size cap; a reason short enough to show.
#include "report/nowcast.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kLowestK = 0;
constexpr double kHighestK = 9;
constexpr qsizetype kLongestReason = 200;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "nowcast fuzzer: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const kp::NowcastContent content = kp::readNowcast(bytes);
    check(content.read() != content.points.empty(), "a reason with estimates, or neither");
    for (std::size_t i = 0; i < content.points.size(); ++i) {
        const kp::NowcastPoint& point = content.points[i];
        check(point.time.isValid() && point.time.timeSpec() == Qt::UTC, "a time that is not UTC");
        check(point.value >= kLowestK && point.value <= kHighestK, "an estimate off the K scale");
        check(i == 0 || content.points[i - 1].time < point.time, "estimates not in rising time");
    }
    check(content.failure.size() < kLongestReason, "a reason too long to show");
    check(kp::checkNowcast(bytes) == content.failure, "the check disagrees with the reader");
    return 0;
}
