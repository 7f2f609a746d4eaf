// Small helpers shared by the tests: fixture paths and scratch directories.
#pragma once

#include "platform/formatsettings.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

class QWidget;

namespace kptest {

// Absolute path of a file in tests/fixtures.
QString fixturePath(const QString& name);

// The bytes of a file (empty when it cannot be read).
QByteArray readAll(const QString& path);

// Writes bytes to a file, replacing it; returns false on failure.
bool writeAll(const QString& path, const QByteArray& bytes);

// Format settings of two locales: "." decimal, "," groups, ":" time, "/" dates; and the
// "," decimal, "." groups, ":" time, "." dates of a German-style locale.
kp::FormatSettings englishFormat();
kp::FormatSettings germanFormat();

// A loopback port with nothing listening on it.
quint16 closedLoopbackPort();

// Puts the system pointer over a pixel of `widget` and delivers a mouse move there, then lets
// the event loop run what the move asked for (a repaint).
void movePointer(QWidget* widget, QPoint pixel);

} // namespace kptest
