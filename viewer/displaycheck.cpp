/*
 * Turns a missing display into one line on stderr and an exit. missingDisplay judges by the
 * environment alone, before Qt is asked. PlatformStartGuard covers a start that fails inside Qt:
 * its handler, holdOrLeave, collects messages in gHeld until started() restores the former handler
 * and replays them in order. Both work on file-level state, so only one guard may be active at a
 * time.
 */
#include "viewer/displaycheck.h"

#include "platform/escapedtext.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace kp {
namespace {

// Where Qt's messages about its platform plug-ins come from: the first one says why none started.
constexpr char kPlatformCategory[] = "qt.qpa";
const QString kNoPlatformReason = QStringLiteral("no platform plug-in could start");

struct HeldMessage
{
    // Copies, because the context's category pointer need not outlive the handler call.
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::mutex gHeldMutex;
std::vector<HeldMessage> gHeld;
QtMessageHandler gPrevious = nullptr;

void holdOrLeave(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Qt may call the handler from several threads at once.
    const std::lock_guard lock(gHeldMutex);
    if (type != QtFatalMsg) {
        gHeld.push_back({type, QByteArray(context.category), message});
        return;
    }
    // Qt found no platform to start and would abort now: say why on one line and leave.
    QString why = kNoPlatformReason;
    // The earliest non-blank message of a "qt.qpa" category wins; without one the general reason
    // stands.
    for (const HeldMessage& held : gHeld) {
        if (held.category.startsWith(kPlatformCategory) && !held.text.trimmed().isEmpty()) {
            why = held.text.trimmed();
            break;
        }
    }
    const QByteArray line =
        (noDisplayMessage(QStringLiteral("Qt could not open one: ") + why) + '\n').toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    // Returning would let Qt abort. _Exit runs no destructors or atexit handlers and need not
    // flush streams, hence the fflush before it.
    std::_Exit(kExitNoDisplay);
}

} // namespace

QString noDisplayMessage(const QString& why)
{
    QString shown = why;
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral(
               "kpviewer: the window needs a display, and %1; kpviewer --summary works without one")
        .arg(escapedControls(shown));
}

std::optional<QString> missingDisplay()
{
    // A variable set to an empty string counts as unset.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return std::nullopt;
    }
    // Qt looks for Wayland's usual socket in a Wayland session even without WAYLAND_DISPLAY.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"))
        return std::nullopt;
    return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
}

PlatformStartGuard::PlatformStartGuard()
{
    gPrevious = qInstallMessageHandler(&holdOrLeave);
}

PlatformStartGuard::~PlatformStartGuard()
{
    started();
}

void PlatformStartGuard::started()
{
    // The destructor calls this again after an explicit started(); the flag makes that a no-op.
    if (!guarding_)
        return;
    guarding_ = false;
    qInstallMessageHandler(gPrevious);
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(gHeldMutex);
        // Swapped out so the replay below runs without holding the lock.
        held.swap(gHeld);
    }
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        if (gPrevious)
            gPrevious(message.type, context, message.text);
    }
}

} // namespace kp
