/*
 * Builds fixed format settings that do not depend on the machine's locale, and simulates pointer
 * moves over a widget.
 */
#include "tests/common/testsupport.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

namespace kptest {

kp::FormatSettings englishFormat()
{
    kp::FormatSettings fs;
    fs.decimalSeparator = QLatin1Char('.');
    fs.thousandSeparator = QLatin1Char(',');
    fs.timeSeparator = QLatin1Char(':');
    return fs;
}

kp::FormatSettings germanFormat()
{
    kp::FormatSettings fs;
    fs.decimalSeparator = QLatin1Char(',');
    fs.thousandSeparator = QLatin1Char('.');
    fs.timeSeparator = QLatin1Char(':');
    return fs;
}

void movePointer(QWidget* widget, QPoint pixel)
{
    const QPoint global = widget->mapToGlobal(pixel);
    // The system cursor moves too, so code that asks QCursor for the position agrees with the
    // event.
    QCursor::setPos(global);
    QMouseEvent move(QEvent::MouseMove, QPointF(pixel), QPointF(global), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers before it returns and takes no ownership, so the event can live on the
    // stack.
    QApplication::sendEvent(widget, &move);
    QApplication::processEvents();
}

} // namespace kptest
