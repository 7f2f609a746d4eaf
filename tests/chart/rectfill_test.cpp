// Rectangles filled by writing pixels against the same rectangles filled by the painter: each case
// paints an image both ways (over a background that shows every pixel set) and the images must be
// equal, pixel for pixel; and the pixels are written directly exactly where they may be.
#include "chart/rectfill.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kSide = 64;

struct FillCase
{
    const char* what;
    QImage::Format format;
    qreal devicePixelRatio;
    std::function<void(QPainter&)> setUp; // painter state before the fill
    QColor color;
    std::vector<QRect> rects;
    QRect clip;
    bool direct; // whether the pixels are written directly
    friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.what; }
};

const std::vector<QRect> kColumns = {
    QRect(3, 2, 1, 50),   // a one-pixel column
    QRect(4, 30, 1, 1),   // a dot beside it
    QRect(10, 5, 3, 40),  // a wide line's column
    QRect(-5, 20, 8, 3),  // reaching out of the image on the left
    QRect(60, -4, 9, 70), // on the right, above and below
    QRect(20, 0, 1, kSide),
    QRect(30, 10, 0, 5), // empty
};

std::vector<FillCase> fillCases()
{
    const auto nothing = [](QPainter&) {};
    const QRect plot(2, 1, 55, 50);
    return {
        {"one-pixel and wide columns, clipped to the plot", QImage::Format_ARGB32_Premultiplied, 1, nothing,
         QColor(0, 255, 0), kColumns, plot, true},
        {"the whole image as the clip", QImage::Format_ARGB32_Premultiplied, 1, nothing, QColor(255, 255, 0),
         kColumns, QRect(0, 0, kSide, kSide), true},
        {"a clip reaching past the image", QImage::Format_ARGB32_Premultiplied, 1, nothing, QColor(255, 0, 0),
         kColumns, QRect(-10, -10, 200, 200), true},
        {"32-bit RGB", QImage::Format_RGB32, 1, nothing, QColor(12, 34, 56), kColumns, plot, true},
        {"32-bit ARGB", QImage::Format_ARGB32, 1, nothing, QColor(12, 34, 56), kColumns, plot, true},
        {"a device pixel ratio of two: the painter fills", QImage::Format_ARGB32_Premultiplied, 2, nothing,
         QColor(0, 255, 0), kColumns, QRect(1, 1, 25, 25), false},
        {"a translated painter: the painter fills", QImage::Format_ARGB32_Premultiplied, 1,
         [](QPainter& p) { p.translate(3, 2); }, QColor(0, 255, 0), kColumns, plot, false},
        {"a colour that is not opaque: the painter fills", QImage::Format_ARGB32_Premultiplied, 1, nothing,
         QColor(0, 255, 0, 128), kColumns, plot, false},
        {"half opacity: the painter fills", QImage::Format_ARGB32_Premultiplied, 1,
         [](QPainter& p) { p.setOpacity(0.5); }, QColor(0, 255, 0), kColumns, plot, false},
        {"another composition: the painter fills", QImage::Format_ARGB32_Premultiplied, 1,
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Xor); }, QColor(0, 255, 0), kColumns,
         plot, false},
        {"a 16-bit image: the painter fills", QImage::Format_RGB16, 1, nothing, QColor(0, 255, 0), kColumns, plot,
         false},
    };
}

QImage background(const FillCase& c)
{
    QImage image(kSide * int(c.devicePixelRatio), kSide * int(c.devicePixelRatio), c.format);
    image.setDevicePixelRatio(c.devicePixelRatio);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 3, y * 3, 200)); // every pixel its own
    }
    return image;
}

class RectFill : public ::testing::TestWithParam<FillCase>
{
};

TEST_P(RectFill, SetsThePixelsThePainterWould)
{
    const FillCase& c = GetParam();
    QImage filled = background(c);
    {
        QPainter painter(&filled);
        c.setUp(painter);
        painter.setClipRect(c.clip);
        EXPECT_EQ(kp::fillsDirectly(painter, c.color), c.direct) << c.what;
        kp::fillRects(painter, c.rects.data(), int(c.rects.size()), c.color, c.clip);
    }
    QImage painted = background(c);
    {
        QPainter painter(&painted);
        c.setUp(painter);
        painter.setClipRect(c.clip);
        painter.setPen(Qt::NoPen);
        painter.setBrush(c.color);
        painter.drawRects(c.rects.data(), int(c.rects.size()));
    }
    ASSERT_EQ(filled.size(), painted.size());
    for (int y = 0; y < filled.height(); ++y) {
        for (int x = 0; x < filled.width(); ++x)
            ASSERT_EQ(filled.pixel(x, y), painted.pixel(x, y)) << c.what << " at " << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RectFill, ::testing::ValuesIn(fillCases()),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
