// The K index as space-weather people speak of it: in thirds ("5-", "5o", "5+"), and its level on
// NOAA's geomagnetic storm scale with the level's words and colour.
#pragma once

#include <QColor>
#include <QString>

namespace kp {

// A K value in thirds: the nearest third, written as its class and "-", "o" or "+"
// (4.67 -> "5-", 5.00 -> "5o", 5.33 -> "5+", 0.33 -> "0+", 8.67 -> "9-"). Empty for NaN.
QString thirdsText(double value);

// The class of a K value: the whole number its thirds notation starts with (4.67, 5 and 5.33 are 5).
// Meant for known values; NaN counts as 0.
int kIndexClass(double value);

// NOAA's geomagnetic storm scale, by class: 3 and below quiet, 4 active, 5 G1 ... 8 and 9- G4, 9o G5.
enum class StormLevel { Quiet, Active, G1, G2, G3, G4, G5 };

StormLevel stormLevel(double value);

// The level's short name: "quiet", "active", "G1" ... "G5".
QString stormLevelName(StormLevel level);

// "quiet", "active", "G1 minor storm", "G2 moderate storm", "G3 strong storm",
// "G4 severe storm", "G5 extreme storm".
QString stormLevelText(StormLevel level);

// The level's text colour, dark enough to read on the window's light grey panel.
QColor stormLevelColor(StormLevel level);

} // namespace kp
