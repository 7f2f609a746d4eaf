// Small helpers shared by the tests: locales and pointer moves (and, through testing/, sample
// files and a refused port).
#pragma once

#include "platform/formatsettings.h"
#include "testing/testfiles.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

class QWidget;

namespace kptest {

// Format settings of two locales: "." decimal, "," groups, ":" time, "/" dates; and the
// "," decimal, "." groups, ":" time, "." dates of a German-style locale.
kp::FormatSettings englishFormat();
kp::FormatSettings germanFormat();

// Puts the system pointer over a pixel of `widget` and delivers a mouse move there, then lets
// the event loop run what the move asked for (a repaint).
void movePointer(QWidget* widget, QPoint pixel);

} // namespace kptest
