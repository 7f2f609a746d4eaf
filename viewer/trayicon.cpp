/*
 * Paints a K value's class, or a dash for NaN, centred on a rounded square whose corner and digit
 * scale with the image size.
 */
#include "viewer/trayicon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kp {
namespace {

const QColor kNoValueColor(0x6b, 0x72, 0x78);
const QColor kDigitColor(Qt::white);
constexpr double kCornerShare = 0.18; // corner radius, as a share of the size
constexpr double kDigitShare = 0.78;  // the digit's height, as a share of the size
const QString kNoValueText = QStringLiteral("\u2013");

} // namespace

QImage trayIconImage(double value, StormLevel level, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A size of zero gives a null image, on which QPainter cannot paint.
    if (size <= 0)
        return image;
    const bool known = !std::isnan(value);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF square(0, 0, size, size);
    QPainterPath outline;
    outline.addRoundedRect(square, size * kCornerShare, size * kCornerShare);
    // The level is taken as given and not checked against the value, so callers must pass the one
    // belonging to it.
    painter.fillPath(outline, known ? stormLevelColor(level) : kNoValueColor);

    const QString text = known ? QString::number(kIndexClass(value)) : kNoValueText;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Set in pixels, so screen resolution does not matter: size 16 gives 12.48, rounded to 12.
    font.setPixelSize(std::max(1, int(std::lround(size * kDigitShare))));
    painter.setFont(font);
    painter.setPen(kDigitColor);
    painter.drawText(square, Qt::AlignCenter, text);
    return image;
}

} // namespace kp
