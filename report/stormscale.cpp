#include "report/stormscale.h"

#include <algorithm>
#include <cmath>

namespace kp {
namespace {

constexpr int kThirdsPerClass = 3;
constexpr double kLargestCounted = 1e6; // larger values (only in damaged reports) count as this
constexpr int kHighestClass = 9;

// Each level's name, the storm scale's words after it, and its colour (each has a contrast of at
// least 4.5 : 1 on the panel's light grey), by level.
struct LevelLook
{
    const char* name;
    const char* words; // empty below the storms
    QColor color;
};
const LevelLook kLevels[] = {
    {"quiet", "", QColor(0x1b, 0x6e, 0x20)},            // green
    {"active", "", QColor(0x5e, 0x5e, 0x00)},           // olive
    {"G1", "minor storm", QColor(0x8a, 0x55, 0x00)},    // dark yellow
    {"G2", "moderate storm", QColor(0xa3, 0x45, 0x00)}, // orange
    {"G3", "strong storm", QColor(0xb8, 0x2c, 0x00)},   // orange red
    {"G4", "severe storm", QColor(0xc0, 0x00, 0x10)},   // red
    {"G5", "extreme storm", QColor(0x7e, 0x00, 0x3a)},  // dark crimson
};

const LevelLook& look(StormLevel level)
{
    return kLevels[static_cast<int>(level)];
}

// A value rounded to the nearest third, counted in thirds.
long long thirds(double value)
{
    if (std::isnan(value))
        return 0;
    return std::llround(std::clamp(value, -kLargestCounted, kLargestCounted) * kThirdsPerClass);
}

} // namespace

int kIndexClass(double value)
{
    // The class is the nearest whole number to the value in thirds: n thirds are class
    // floor((n + 1) / 3), and the remainder -1, 0 or +1 is the "-", "o" or "+".
    const long long n = thirds(value);
    return int(std::floor(double(n + 1) / kThirdsPerClass));
}

QString thirdsText(double value)
{
    if (std::isnan(value))
        return QString();
    const int level = kIndexClass(value);
    const long long remainder = thirds(value) - static_cast<long long>(level) * kThirdsPerClass;
    const QChar mark = remainder < 0 ? QLatin1Char('-') : remainder > 0 ? QLatin1Char('+') : QLatin1Char('o');
    return QString::number(level) + mark;
}

StormLevel stormLevel(double value)
{
    const int level = kIndexClass(value);
    if (level <= 3)
        return StormLevel::Quiet;
    if (level == 4)
        return StormLevel::Active;
    if (level == 5)
        return StormLevel::G1;
    if (level == 6)
        return StormLevel::G2;
    if (level == 7)
        return StormLevel::G3;
    // 9- is still G4; only a full 9 reaches G5.
    if (thirds(value) < static_cast<long long>(kHighestClass) * kThirdsPerClass)
        return StormLevel::G4;
    return StormLevel::G5;
}

QString stormLevelName(StormLevel level)
{
    return QString::fromLatin1(look(level).name);
}

QString stormLevelText(StormLevel level)
{
    const LevelLook& l = look(level);
    return *l.words ? QStringLiteral("%1 %2").arg(QLatin1String(l.name), QLatin1String(l.words))
                    : QString::fromLatin1(l.name);
}

QColor stormLevelColor(StormLevel level)
{
    return look(level).color;
}

} // namespace kp
