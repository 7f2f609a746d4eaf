// The window's size and place from one run to the next: taken as it closes, and given back at the
// next start only where it still fits a screen there is (a screen unplugged since, or a smaller
// one, must not leave the window out of sight). Where it does not, the window keeps its first
// placement: the design size, centred on its screen.
#pragma once

#include "app/settings.h"

#include <QList>
#include <QRect>
#include <optional>

class QWidget;

namespace kp {

// Where a kept geometry goes among screens with these available areas (desktop pixels): on the
// screen whose area holds the kept client area's centre, shrunk to that area where it is larger
// and moved into it where it sticks out. nullopt when no screen holds the centre.
std::optional<QRect> restoredGeometry(const WindowGeometry& kept, const QList<QRect>& screens);

// The top-level window's geometry now, to keep.
WindowGeometry currentGeometry(const QWidget& window);

// Gives a window that is not shown yet its kept geometry and maximised state; false (and the
// window untouched) when there is none or it fits no screen.
bool restoreKeptGeometry(QWidget& window, const std::optional<WindowGeometry>& kept);

} // namespace kp
