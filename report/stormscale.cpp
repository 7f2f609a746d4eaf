#include "report/stormscale.h"

#include <algorithm>
#include <cmath>

namespace kp {
namespace {

constexpr int kThirdsPerClass = 3;
constexpr double kLargestCounted = 1e6; // larger values (only in damaged reports) count as this
constexpr int kHighestClass = 9;

// Level colours: each has a contrast of at least 4.5 : 1 on the panel's light grey.
const QColor kLevelColors[] = {
    QColor(0x1b, 0x6e, 0x20), // quiet: green
    QColor(0x5e, 0x5e, 0x00), // active: olive
    QColor(0x8a, 0x55, 0x00), // G1: dark yellow
    QColor(0xa3, 0x45, 0x00), // G2: orange
    QColor(0xb8, 0x2c, 0x00), // G3: orange red
    QColor(0xc0, 0x00, 0x10), // G4: red
    QColor(0x7e, 0x00, 0x3a), // G5: dark crimson
};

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

QString stormLevelText(StormLevel level)
{
    switch (level) {
    case StormLevel::Quiet:
        return QStringLiteral("quiet");
    case StormLevel::Active:
        return QStringLiteral("active");
    case StormLevel::G1:
        return QStringLiteral("G1 minor storm");
    case StormLevel::G2:
        return QStringLiteral("G2 moderate storm");
    case StormLevel::G3:
        return QStringLiteral("G3 strong storm");
    case StormLevel::G4:
        return QStringLiteral("G4 severe storm");
    case StormLevel::G5:
        return QStringLiteral("G5 extreme storm");
    }
    return QString();
}

QColor stormLevelColor(StormLevel level)
{
    return kLevelColors[static_cast<int>(level)];
}

} // namespace kp
