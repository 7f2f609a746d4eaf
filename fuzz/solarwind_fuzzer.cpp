// Fuzz target: any bytes as NOAA's real-time solar wind, read as the field file and as the plasma
// file. Neither reader may crash, hang or throw; a file that reads gives each value either unknown
// or known with a UTC time and within its field's range (no fill value passes); a refused file
// knows no value; the checks agree with the readers; reasons are short enough to show.
#include "report/solarwind.h"

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr qsizetype kLongestReason = 200;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "solar wind fuzzer: %s\n", what);
        std::abort();
    }
}

void checkValue(const kp::TimedValue& value, bool read, double lowest, double highest, const char* what)
{
    if (!value.known()) {
        check(std::isnan(value.value), what);
        return;
    }
    check(read, what);
    check(value.time.timeSpec() == Qt::UTC, what);
    check(std::isfinite(value.value) && value.value >= lowest && value.value <= highest, what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const kp::SolarWindField field = kp::readSolarWindField(bytes);
    checkValue(field.bz, field.read(), -500, 500, "Bz unknown, off its range or beside a reason");
    checkValue(field.bt, field.read(), 0, 500, "Bt unknown, off its range or beside a reason");
    check(field.failure.size() < kLongestReason, "a reason too long to show");
    check(kp::checkSolarWindField(bytes) == field.failure, "the field's check disagrees with its reader");
    const kp::SolarWindPlasma plasma = kp::readSolarWindPlasma(bytes);
    checkValue(plasma.speed, plasma.read(), 1, 5000, "a speed off its range or beside a reason");
    checkValue(plasma.density, plasma.read(), 0, 1000, "a density off its range or beside a reason");
    check(plasma.failure.size() < kLongestReason, "a reason too long to show");
    check(kp::checkSolarWindPlasma(bytes) == plasma.failure, "the plasma's check disagrees with its reader");
    return 0;
}
