// The tray icon's picture: the value's class in white on its level's colour, at every size the
// tray is given; grey with a dash before any report.
#include "report/stormscale.h"
#include "viewer/trayicon.h"

#include <QColor>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const QColor kNoValueGrey(0x6b, 0x72, 0x78);

int pixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                ++count;
        }
    }
    return count;
}

// The white pixels' mask, one bit a pixel, for telling two digits apart.
QImage whiteMask(const QImage& image)
{
    QImage mask(image.size(), QImage::Format_Mono);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            mask.setPixel(x, y, image.pixelColor(x, y).lightness() > 200 ? 1 : 0);
    }
    return mask;
}

TEST(TrayIcon, LevelColourAndWhiteDigitAtEverySize)
{
    const struct
    {
        double value;
        kp::StormLevel level;
    } cases[] = {
        {2, kp::StormLevel::Quiet}, {4, kp::StormLevel::Active}, {5.33, kp::StormLevel::G1},
        {6.67, kp::StormLevel::G3}, {9, kp::StormLevel::G5},
    };
    for (const int size : kp::kTrayIconSizes) {
        for (const auto& c : cases) {
            const QImage image = kp::trayIconImage(c.value, c.level, size);
            ASSERT_EQ(image.size(), QSize(size, size));
            const int area = size * size;
            // The level's colour fills most of it, the digit is white, the corners are clear.
            EXPECT_GT(pixelsOf(image, kp::stormLevelColor(c.level)), area / 3) << size << " " << c.value;
            EXPECT_GT(pixelsOf(image, Qt::white), area / 40) << size << " " << c.value;
            EXPECT_LT(image.pixelColor(0, 0).alpha(), 32) << size; // a rounded corner, anti-aliased
            EXPECT_LT(image.pixelColor(size - 1, size - 1).alpha(), 32) << size;
            EXPECT_EQ(image.pixelColor(size / 2, 1).alpha(), 255) << size;
        }
    }
}

TEST(TrayIcon, TheDigitIsTheValuesClass)
{
    constexpr int kSize = 32;
    // 4.67 and 5.33 are both class 5: the same digit; 6 is another.
    const QImage five = whiteMask(kp::trayIconImage(4.67, kp::StormLevel::G1, kSize));
    EXPECT_EQ(five, whiteMask(kp::trayIconImage(5.33, kp::StormLevel::G1, kSize)));
    EXPECT_NE(five, whiteMask(kp::trayIconImage(6, kp::StormLevel::G1, kSize)));
    // The level gives the colour, whatever the digit.
    const QImage g2 = kp::trayIconImage(6, kp::StormLevel::G2, kSize);
    EXPECT_EQ(pixelsOf(g2, kp::stormLevelColor(kp::StormLevel::G1)), 0);
}

TEST(TrayIcon, NoValueIsGreyWithADash)
{
    const QImage image = kp::trayIconImage(kNaN, kp::StormLevel::Quiet, 32);
    EXPECT_GT(pixelsOf(image, kNoValueGrey), 32 * 32 / 3);
    EXPECT_EQ(pixelsOf(image, kp::stormLevelColor(kp::StormLevel::Quiet)), 0);
    EXPECT_GT(pixelsOf(image, Qt::white), 0);
    EXPECT_NE(whiteMask(image), whiteMask(kp::trayIconImage(0, kp::StormLevel::Quiet, 32)));
}

} // namespace
