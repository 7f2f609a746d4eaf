// The tray icon's picture: the newest K value's class as a number on its storm level's colour,
// drawn for any icon size. A pure function, so tests look at the image it gives.
#pragma once

#include "report/stormscale.h"

#include <QImage>

namespace kp {

// The icon sizes the tray is given; the tray host picks the one it shows.
inline constexpr int kTrayIconSizes[] = {16, 22, 24, 32, 48, 64};

// A square image of `size` pixels: a rounded square in the level's colour with the value's class
// ("5" for 4.67 to 5.33) in white, or a grey square with a dash when `value` is NaN (no report yet).
QImage trayIconImage(double value, StormLevel level, int size);

} // namespace kp
