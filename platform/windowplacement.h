// Placing top-level windows.
#pragma once

class QWidget;

namespace kp {

// Centres the window (frame included) on its screen.
void centreOnScreen(QWidget& window);

} // namespace kp
