/*
 * Paints small line icons with QPainter and returns them as a QIcon. rowIcon asks for one pixmap
 * per ratio, and drawn prepares the pixmap, pen and empty brush before it passes the painter to
 * the function for the chosen icon. Coordinates are in the logical 16 by 16 grid, so the same
 * numbers serve each pixmap size.
 */
#include "viewer/rowicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace kp {
namespace {

// Drawn on a 16 by 16 grid, at these device pixel ratios.
constexpr int kIconSize = 16;
constexpr qreal kRatios[] = {1.0, 2.0};
constexpr qreal kPenWidth = 1.2;

void drawDownload(QPainter& p)
{
    // An arrow down onto a tray.
    p.drawLine(QPointF(8, 2), QPointF(8, 10.5));
    p.drawPolyline(QPolygonF({QPointF(4.5, 7.5), QPointF(8, 11), QPointF(11.5, 7.5)}));
    p.drawPolyline(QPolygonF({QPointF(2.5, 10.5), QPointF(2.5, 13.5), QPointF(13.5, 13.5), QPointF(13.5, 10.5)}));
}

void drawPicture(QPainter& p, const QColor& ink)
{
    // A frame with a hill and a sun.
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 10), 1, 1);
    p.drawPolyline(QPolygonF({QPointF(2, 12.5), QPointF(6, 8), QPointF(9, 11), QPointF(11, 9.5), QPointF(14, 12.5)}));
    // Set only after the frame is drawn, since a brush would fill the frame with ink as well.
    p.setBrush(ink);
    p.drawEllipse(QPointF(11, 6.5), 1.2, 1.2);
}

void drawTable(QPainter& p)
{
    // A grid of three rows and two columns.
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    // The frame runs from 2.5 to 13.5, so lines at 6.2 and 9.8 give rows 3.7, 3.6 and 3.7 high.
    p.drawLine(QPointF(1.5, 6.2), QPointF(14.5, 6.2));
    p.drawLine(QPointF(1.5, 9.8), QPointF(14.5, 9.8));
    p.drawLine(QPointF(6.5, 2.5), QPointF(6.5, 13.5));
}

QPixmap drawn(RowIcon icon, const QColor& ink, qreal ratio)
{
    QPixmap pixmap(QSize(kIconSize, kIconSize) * ratio);
    // At ratio 2 the pixmap has 32 by 32 device pixels; with the ratio set before painting starts,
    // coordinates up to 16 still span it.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, kPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case RowIcon::Download:
        drawDownload(p);
        break;
    case RowIcon::Picture:
        drawPicture(p, ink);
        break;
    case RowIcon::Table:
        drawTable(p);
        break;
    }
    return pixmap;
}

} // namespace

QIcon rowIcon(RowIcon icon, const QColor& ink)
{
    QIcon result;
    for (const qreal ratio : kRatios)
        result.addPixmap(drawn(icon, ink, ratio));
    return result;
}

} // namespace kp
