/*
 * Moves a window so that its frame is centred on the screen's full geometry, not just the area
 * free of taskbars.
 */
#include "platform/windowplacement.h"

#include <QScreen>
#include <QWidget>

namespace kp {

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->geometry().center());
    window.move(frame.topLeft());
}

} // namespace kp
