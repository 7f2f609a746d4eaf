// The after-paint canvas, rendered into images at 96 and 120 dpi: the reset state before each
// event, the font height, lines that leave out their end pixel, and texts placed by their
// top-left corner.
#include "tests/chart/chartfixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using kptest::pixelAt;

constexpr QRgb kSilver = 0xC0C0C0;
constexpr QRgb kBlack = 0x000000;

struct DpiCase
{
    // The negative heights follow the Windows convention of giving the character height without
    // the leading. Their size is points times dpi over 72, rounded: 8 points at 96 dpi is 10.67,
    // hence 11, and 10 points at 120 dpi is 16.67, hence 17.
    int dpi;
    int height8;  // font height at 8 points
    int height10; // at the default 10 points
};

class AfterPaintCanvas : public ::testing::TestWithParam<DpiCase>
{
protected:
    // Makes the picture black wherever the tests draw and drops the grids, so that a pixel of
    // another colour there can be put down to the canvas calls.
    AfterPaintCanvas()
    {
        chart.resize(400, 300);
        chart.setBackgroundColor(clBlack);
        chart.setBackWallClear(true);
        chart.bottomAxis().setGridVisible(false);
        chart.leftAxis().setGridVisible(false);
    }

    // Connects the drawing for one image only. Without the disconnect, a second render in the same
    // test would also run the drawing of the first.
    QImage render(const std::function<void(kp::Canvas&)>& draw)
    {
        const auto connection = QObject::connect(&chart, &kp::Chart::afterDraw, draw);
        QImage image = chart.renderImage(GetParam().dpi);
        QObject::disconnect(connection);
        return image;
    }

    kp::Chart chart;
};

TEST_P(AfterPaintCanvas, IsResetBeforeEveryEvent)
{
    struct State
    {
        int size;
        TColor font;
        TColor pen;
        QPoint pos;
        int height;
    };
    std::vector<State> seen;
    const auto draw = [&](kp::Canvas& c) {
        // Records the state before the lines below change it. Taken afterwards, it would show this
        // event's own settings and not what the event started with.
        seen.push_back({c.fontSize(), c.fontColor(), c.penColor(), c.penPos(), c.fontHeight()});
        c.setFontSize(8);
        c.setFontColor(clSilver);
        c.setPenColor(clSilver);
        c.moveTo(40, 40);
    };
    render(draw);
    // The second event is the one that matters: it follows the changes made in the first and must
    // still see the defaults.
    render(draw);
    ASSERT_EQ(seen.size(), 2u);
    for (const State& s : seen) {
        EXPECT_EQ(s.size, 10);
        EXPECT_EQ(s.font, clBlack);
        EXPECT_EQ(s.pen, clBlack);
        EXPECT_EQ(s.pos, QPoint(0, 0));
        EXPECT_EQ(s.height, GetParam().height10);
    }
}

TEST_P(AfterPaintCanvas, FontHeightFollowsTheResolution)
{
    int height = 0;
    render([&](kp::Canvas& c) {
        c.setFontSize(8);
        height = c.fontHeight();
    });
    EXPECT_EQ(height, GetParam().height8);
}

TEST_P(AfterPaintCanvas, LinesLeaveOutTheirEndPixel)
{
    // The coordinates are the same at 96 and 120 dpi, so the test also shows that canvas positions
    // are pixels of the image and are not scaled with the resolution.
    const QImage image = render([](kp::Canvas& c) {
        c.setPenColor(clSilver);
        c.moveTo(145, 50); // the readout's tick: from x + 45 back to x + 5
        c.lineTo(105, 50);
        c.moveTo(120, 100); // down
        c.lineTo(120, 110);
        c.moveTo(150, 100); // diagonal
        c.lineTo(160, 110);
        c.moveTo(200, 100); // a line of no length draws nothing
        c.lineTo(200, 100);
    });
    // The line runs leftwards from 145 to 105, so the pixel left out is the lower X. The start
    // pixel 145 is drawn, which makes 40 pixels in all.
    for (int x = 106; x <= 145; ++x)
        EXPECT_EQ(pixelAt(image, x, 50), kSilver) << x;
    EXPECT_EQ(pixelAt(image, 105, 50), kBlack) << "end pixel";
    EXPECT_EQ(pixelAt(image, 146, 50), kBlack);
    // Looks at the rows above and below, two pixels beyond the line at its right end, to catch a
    // wider or smoothed stroke.
    for (int x = 104; x <= 147; ++x) {
        EXPECT_EQ(pixelAt(image, x, 49), kBlack) << "one pixel wide, no antialiasing";
        EXPECT_EQ(pixelAt(image, x, 51), kBlack);
    }
    for (int y = 100; y < 110; ++y)
        EXPECT_EQ(pixelAt(image, 120, y), kSilver) << y;
    EXPECT_EQ(pixelAt(image, 120, 110), kBlack);
    // Each step goes one pixel across and one down, so the ten points lie exactly on the diagonal,
    // and (160, 110) is the end left out.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(pixelAt(image, 150 + k, 100 + k), kSilver) << k;
    EXPECT_EQ(pixelAt(image, 160, 110), kBlack);
    EXPECT_EQ(pixelAt(image, 200, 100), kBlack);
}

// The smallest rectangle holding every pixel of `region` that differs from black.
QRect inkBox(const QImage& image, const QRect& region)
{
    // Starts as a null rectangle, which takes over the first pixel united with it. It stays empty
    // when no ink is found, and the callers test for that.
    QRect box;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (pixelAt(image, x, y) != kBlack)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_P(AfterPaintCanvas, TextsHangFromTheirTopLeftCorner)
{
    const QImage image = render([](kp::Canvas& c) {
        c.setFontSize(8);
        c.setFontColor(clSilver);
        c.textOut(200, 100, QStringLiteral("HHH"));
        c.textOut(200, 170, QString());
    });
    // Turns the negative font height into a positive size in pixels, 11 or 13, as a scale for the
    // limits below.
    const int em = -GetParam().height8;
    // Begins 15 pixels left of and above the anchor so that ink placed too early is caught, and
    // ends above the second text's row.
    const QRect ink = inkBox(image, QRect(185, 85, 100, 60));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 200);
    // Leaves two pixels for the blank margin that a glyph may carry on its left side.
    EXPECT_LE(ink.left(), 202);
    EXPECT_GE(ink.top(), 100) << "nothing above the anchor row";
    EXPECT_LE(ink.top(), 100 + em / 3) << "capitals start near the top of the cell";
    // Integer limits that leave room for different fonts: with a size of 11 the ink must be 6 to
    // 11 pixels high.
    EXPECT_GE(ink.height(), em * 6 / 10) << "capitals about as tall as the font height says";
    EXPECT_LE(ink.height(), em);
    EXPECT_TRUE(inkBox(image, QRect(185, 160, 100, 40)).isEmpty()) << "empty text draws nothing";
}

// The last argument names the runs by their resolution, such as "96dpi", in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Dpi, AfterPaintCanvas,
                         ::testing::Values(DpiCase{96, -11, -13}, DpiCase{120, -13, -17}),
                         [](const auto& info) { return std::to_string(info.param.dpi) + "dpi"; });

} // namespace
