// The application-wide failure box and the guard that every event handler runs in: failures are
// exceptions, and none may cross Qt's event loop, so each handler body goes through guarded(),
// which shows the failure's message in a modal box (error icon, one OK button, caption = the
// program file's name up to its first dot). Tests replace the box with a recorder.
#pragma once

#include "platform/failure.h"

#include <QString>
#include <functional>
#include <utility>

namespace kp {

// Receives the caption and the message exactly as the box shows them.
using FailureBox = std::function<void(const QString& caption, const QString& message)>;

// Installs a replacement for the modal box; returns the one in force before.
// An empty function restores the real box.
FailureBox setFailureBox(FailureBox box);

// The application's title: the program file's name up to its first dot.
QString applicationTitle();

// Shows a failure message in the failure box (or the installed replacement).
void showFailure(const QString& message);

// Runs `body`, handing any failure it throws to showFailure() instead of letting it escape:
// a Failure's message, "Out of memory", a standard exception's what(), or "Unknown error" for
// anything else thrown.
void guarded(const std::function<void()>& body);

} // namespace kp
