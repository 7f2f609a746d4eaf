/*
 * Draws one-pixel lines and text through a painter it only borrows, and keeps the colours, font
 * size and pen position itself. The colour setters just store a value; lineTo() and textOut() each
 * put their own colour into the painter's single pen right before drawing, so neither inherits the
 * other's.
 */
#include "chart/canvas.h"

#include "chart/chartlook.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <cmath>
#include <cstdlib>

namespace kp {
namespace {

constexpr double kPointsPerInch = 72.0;

} // namespace

Canvas::Canvas(QPainter& painter) : painter_(painter)
{
    reset();
}

void Canvas::reset()
{
    fontPoints_ = kCanvasDefaultFontPoints;
    fontColor_ = clBlack;
    penColor_ = clBlack;
    brushColor_ = clWhite;
    pos_ = QPoint();
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing, false);
    painter_.setClipping(false);
    painter_.resetTransform();
    painter_.setPen(QPen(toQColor(penColor_), 1, Qt::SolidLine));
    painter_.setBrush(toQColor(brushColor_));
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setFont(currentFont());
}

int Canvas::dpi() const
{
    return painter_.device() ? painter_.device()->logicalDpiY() : 96;
}

void Canvas::setFontSize(int points)
{
    fontPoints_ = points;
    painter_.setFont(currentFont());
}

void Canvas::setFontColor(TColor color)
{
    fontColor_ = color;
}

int Canvas::fontHeight() const
{
    // At 96 dpi, 10 points give 13.33 and so -13; currentFont() negates this again for its pixel
    // size.
    return -int(std::lround(fontPoints_ * dpi() / kPointsPerInch));
}

QFont Canvas::currentFont() const
{
    QFont font = makeFont(QString::fromLatin1(kCanvasDefaultFace), fontPoints_);
    // The em height in whole pixels, as fontHeight() reports it.
    font.setPixelSize(std::max(1, -fontHeight()));
    return font;
}

void Canvas::setPenColor(TColor color)
{
    penColor_ = color;
}

void Canvas::moveTo(int x, int y)
{
    pos_ = QPoint(x, y);
}

void Canvas::lineTo(int x, int y)
{
    // Bresenham from the pen position, stopping before the end pixel.
    QPolygon pixels;
    int x0 = pos_.x();
    int y0 = pos_.y();
    const int dx = std::abs(x - x0);
    const int dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1;
    const int sy = y0 < y ? 1 : -1;
    // From (0, 0) to (3, 1), err starts at 2 and the loop collects (0, 0), (1, 0) and (2, 1): one
    // pixel per step along the longer side, which is why the reserve is exact.
    int err = dx + dy;
    pixels.reserve(std::max(dx, -dy));
    while (x0 != x || y0 != y) {
        pixels.append(QPoint(x0, y0));
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    if (!pixels.isEmpty()) {
        painter_.setPen(QPen(toQColor(penColor_), 1, Qt::SolidLine));
        painter_.drawPoints(pixels);
    }
    // The next lineTo() starts with the end pixel left out here, so joined segments draw their
    // shared pixel once.
    pos_ = QPoint(x, y);
}

void Canvas::textOut(int x, int y, const QString& text)
{
    if (text.isEmpty())
        return;
    const QFont font = currentFont();
    const QFontMetrics metrics(font, painter_.device());
    painter_.setFont(font);
    painter_.setPen(toQColor(fontColor_));
    // drawText() takes the baseline, so the ascent moves it below the requested top edge.
    painter_.drawText(QPoint(x, y + metrics.ascent()), text);
}

} // namespace kp
