/*
 * Paints a bevelled panel from its palette, with the caption drawn last and so on top of the
 * bevel.
 */
#include "platform/panel.h"

#include <QPainter>

namespace kp {

Panel::Panel(QWidget* parent) : QWidget(parent)
{
    // Qt fills the background before paintEvent runs, so the painting code need not erase the old
    // caption.
    setAutoFillBackground(true);
}

void Panel::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // The dark lines come second and so take the two corners they share with the light ones.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, caption_);
}

} // namespace kp
