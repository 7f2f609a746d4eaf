// The value<->pixel mapper: the pixel-to-value conversion of both axis directions, an axis of no
// length, pixels outside the plot, value-to-pixel as its inverse, and its rounding against the
// library's.
#include "chart/axismapper.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using kp::AxisMapper;

// One row of the pixel-to-value table. The mapper travels with the row, so a single test body
// serves both axis directions and the axis of no length.
struct ToValueCase
{
    // Printed when the row fails, since the parameter's index alone would not tell which case it
    // was.
    const char* what;
    AxisMapper mapper;
    int pixel;
    double expected;
};

class AxisMapperToValue : public ::testing::TestWithParam<ToValueCase>
{
};

TEST_P(AxisMapperToValue, ConvertsPixelToValue)
{
    const ToValueCase& c = GetParam();
    // Compares to within a few units in the last place, because a value such as 0.5 comes from
    // scaling a pixel offset and need not be bit-exact.
    EXPECT_DOUBLE_EQ(c.mapper.toValue(c.pixel), c.expected) << c.what;
}

// 480 pixels span 240 units, so one pixel is half a unit: pixel 21 gives 0.5, and pixel 0, twenty
// pixels before the start, gives -10.
constexpr AxisMapper kBottom{0.0, 240.0, 20, 500, false};
constexpr AxisMapper kLeft{-4.0, 4.0, 10, 330, true};
// Start and end pixel coincide, so a plain conversion would divide by zero. The table expects 0
// for such an axis at whatever pixel is asked.
constexpr AxisMapper kNoLength{0.0, 240.0, 50, 50, false};

INSTANTIATE_TEST_SUITE_P(Cases, AxisMapperToValue,
                         ::testing::Values(ToValueCase{"bottom first pixel", kBottom, 20, 0.0},
                                           ToValueCase{"bottom last pixel", kBottom, 500, 240.0},
                                           ToValueCase{"bottom middle", kBottom, 260, 120.0},
                                           ToValueCase{"bottom one pixel in", kBottom, 21, 0.5},
                                           ToValueCase{"left of the plot", kBottom, 0, -10.0},
                                           ToValueCase{"right of the plot", kBottom, 540, 260.0},
                                           ToValueCase{"left top pixel is the maximum", kLeft, 10, 4.0},
                                           ToValueCase{"left bottom pixel is the minimum", kLeft, 330, -4.0},
                                           ToValueCase{"left middle", kLeft, 170, 0.0},
                                           ToValueCase{"below the plot", kLeft, 350, -4.5},
                                           ToValueCase{"above the plot", kLeft, 0, 4.25},
                                           ToValueCase{"no length gives 0", kNoLength, 50, 0.0},
                                           ToValueCase{"no length gives 0 elsewhere too", kNoLength, 300,
                                                       0.0}));

TEST(AxisMapper, ValueToPixelInvertsPixelToValueOnEveryPixel)
{
    // Besides the two table axes this takes bounds that have no exact binary form and a narrow
    // range far from zero, where rounding errors weigh more.
    for (const AxisMapper& m :
         {kBottom, kLeft, AxisMapper{-0.3, 0.7, 3, 97, false}, AxisMapper{1e6, 1e6 + 7, 0, 355, true}}) {
        // Runs 30 pixels past both ends, since the round trip must also hold outside the plot.
        for (int p = m.startPixel - 30; p <= m.endPixel + 30; ++p)
            ASSERT_EQ(m.toPixel(m.toValue(p)), p) << "axis from " << m.minimum << " to " << m.maximum;
    }
}

TEST(AxisMapper, FarValuesAreClampedInsteadOfOverflowing)
{
    // Converting a double this large straight to int would be undefined behaviour, so the limit
    // has to be applied before the conversion.
    EXPECT_EQ(kBottom.toPixel(1e300), int(kp::kPixelLimit));
    EXPECT_EQ(kBottom.toPixel(-1e300), -int(kp::kPixelLimit));
    EXPECT_EQ(kLeft.toPixel(1e300), -int(kp::kPixelLimit)); // upwards on a vertical axis
}

// The written-out rounding against std::lround of the fraction: halves either side of zero and the
// values just beside them, whole pixels, the clamped ends, and what no range gives.
TEST(AxisMapper, RoundsToThePixelAsTheLibraryDoes)
{
    const AxisMapper identity{0.0, 100.0, 0, 100, false}; // value v maps to pixel v
    std::vector<double> pixels = {0.0, -0.0, kp::kPixelLimit, -kp::kPixelLimit, 1e-300, -1e-300};
    for (const double half : {0.5, 1.5, 2.5, 99.5, 1048576.5, 3999999.5}) {
        for (const double h : {half, -half}) {
            pixels.push_back(h);
            // The double just below 0.5 is the telling case: adding 0.5 to it rounds up to 1.0, so
            // a plain floor(x + 0.5) gives 1 where lround gives 0.
            pixels.push_back(std::nextafter(h, 0.0));
            // The target h * 2 lies farther from zero for either sign, so this is the neighbour on
            // the outer side of the half.
            pixels.push_back(std::nextafter(h, h * 2));
        }
    }
    // Quarter steps from -10 to 10, which take in whole pixels, halves and the points between
    // them.
    for (int k = -40; k <= 40; ++k)
        pixels.push_back(k * 0.25);
    // The expected pixel is built from the mapper's own toPixelF, so a failure here points at the
    // rounding and not at the scaling.
    for (const double p : pixels)
        EXPECT_EQ(identity.toPixel(p), int(std::lround(identity.toPixelF(p)))) << p;
    const AxisMapper noRange{std::nan(""), 1.0, 0, 100, false};
    EXPECT_EQ(noRange.toPixel(3.0), int(std::lround(noRange.toPixelF(3.0)))) << "a range that is NaN";
    // Minimum equals maximum, so there is nothing to scale by. The start is 7 and not 0 to tell
    // the first pixel from a plain zero.
    const AxisMapper empty{5.0, 5.0, 7, 100, false};
    EXPECT_EQ(empty.toPixel(3.0), 7) << "no range: the first pixel";
}

} // namespace
