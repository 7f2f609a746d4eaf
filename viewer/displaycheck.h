// Whether kpviewer's window can be shown. Without options kpviewer opens its window, which needs a
// display; where there is none it says so on one line, with the command line that works without
// one, and exits 1, instead of Qt's abort ("Reinstalling the application may fix this problem").
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace kp {

// Exit status when no window can be shown.
inline constexpr int kExitNoDisplay = 1;

// "kpviewer: the window needs a display, and <why>; kpviewer --summary works without one".
QString noDisplayMessage(const QString& why);

// Why no window can be shown, known before Qt is asked: neither DISPLAY nor WAYLAND_DISPLAY is set
// and no platform is chosen (QT_QPA_PLATFORM) nor a Wayland session named. Nullopt when there may
// be a display; Qt's platform plug-in then tries to open it.
std::optional<QString> missingDisplay();

// Held while the QApplication is made: when Qt's platform plug-in cannot open a display, the
// program gives noDisplayMessage with Qt's reason and exits kExitNoDisplay rather than abort. Qt's
// messages meanwhile are held back, and passed on as they were once the platform started.
class PlatformStartGuard
{
public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

    // The platform started: Qt's messages go where they went before, the held ones first.
    void started();

private:
    bool guarding_ = true;
};

} // namespace kp
