#include "app/capturedqtmessages.h"

#include <QtGlobal>
#include <mutex>
#include <utility>

namespace kp {
namespace {

// The capture of this thread, if any.
thread_local CapturedQtMessages* tCapture = nullptr;
// The handler there was before ours; everything not caught goes on to it.
QtMessageHandler gPrevious = nullptr;

} // namespace

// The one handler, installed once for the process on the first capture and left in place: it
// catches the messages of a thread with a capture and passes on all others.
class CapturedQtMessagesHandler
{
public:
    static void install()
    {
        static std::once_flag once;
        std::call_once(once, [] { gPrevious = qInstallMessageHandler(&handle); });
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (tCapture && type != QtFatalMsg) {
            tCapture->messages_ << message;
            return;
        }
        if (gPrevious)
            gPrevious(type, context, message);
    }
};

CapturedQtMessages::CapturedQtMessages() : outer_(std::exchange(tCapture, this))
{
    CapturedQtMessagesHandler::install();
}

CapturedQtMessages::~CapturedQtMessages()
{
    tCapture = outer_;
}

QStringList CapturedQtMessages::take()
{
    return std::exchange(messages_, {});
}

} // namespace kp
