/*
 * Reads a window's normal rectangle and maximised state, and puts them back after fitting the
 * rectangle to the screens present; the fitting itself works on plain rectangles.
 */
#include "viewer/windowgeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kp {

std::optional<QRect> restoredGeometry(const WindowGeometry& kept, const QList<QRect>& screens)
{
    const QRect& normal = kept.normal;
    if (normal.isEmpty())
        return std::nullopt;
    const auto screen = std::find_if(screens.begin(), screens.end(),
                                     [&](const QRect& area) { return area.contains(normal.center()); });
    if (screen == screens.end())
        return std::nullopt;
    QRect placed(normal.topLeft(), normal.size().boundedTo(screen->size()));
    // Must follow the shrinking: std::clamp needs its lower bound not above its upper one. QRect's
    // right() is left + width - 1, hence the + 1: on an area 1920 wide from 0, a width of 800
    // allows a left edge up to 1120.
    placed.moveLeft(std::clamp(placed.left(), screen->left(), screen->right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), screen->top(), screen->bottom() + 1 - placed.height()));
    return placed;
}

WindowGeometry currentGeometry(const QWidget& window)
{
    // A window neither maximised nor full screen gives its geometry as its normal one.
    return {window.normalGeometry(), window.isMaximized()};
}

bool restoreKeptGeometry(QWidget& window, const std::optional<WindowGeometry>& kept)
{
    if (!kept)
        return false;
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const std::optional<QRect> placed = restoredGeometry(*kept, screens);
    if (!placed)
        return false;
    window.setGeometry(*placed);
    // Added to the state after the rectangle is set, so that the window has a normal size to
    // return to.
    if (kept->maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return true;
}

} // namespace kp
