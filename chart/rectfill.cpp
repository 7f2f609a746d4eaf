#include "chart/rectfill.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace kp {

namespace {

// The formats whose pixel of an opaque colour is its 32-bit ARGB value.
bool opaqueArgb32(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32 ||
           format == QImage::Format_RGB32;
}

} // namespace

bool fillsDirectly(const QPainter& painter, const QColor& color)
{
    const QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const auto* image = static_cast<const QImage*>(device);
    // A painted image is never shared (a copy made while painting is a deep one); the check only
    // guards the writes below from a detach.
    return opaqueArgb32(image->format()) && image->isDetached() && painter.deviceTransform().isIdentity() &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0 &&
           color.alpha() == 255;
}

void fillRects(QPainter& painter, const QRect* rects, int count, const QColor& color, const QRect& clip)
{
    if (!fillsDirectly(painter, color)) {
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRects(rects, count);
        painter.restore();
        return;
    }
    auto* image = static_cast<QImage*>(painter.device());
    const QRect bounds = clip & image->rect();
    const quint32 pixel = color.rgba();
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (int k = 0; k < count; ++k) {
        const QRect r = rects[k] & bounds;
        if (r.isEmpty())
            continue;
        uchar* row = bits + r.top() * stride + r.left() * qsizetype(sizeof(quint32));
        const uchar* end = row + r.height() * stride;
        if (r.width() == 1) { // most of a dense curve: a store a row
            for (; row != end; row += stride)
                *reinterpret_cast<quint32*>(row) = pixel;
        } else {
            for (; row != end; row += stride)
                std::fill_n(reinterpret_cast<quint32*>(row), r.width(), pixel);
        }
    }
}

} // namespace kp
