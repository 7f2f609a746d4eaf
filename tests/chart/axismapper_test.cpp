// The value<->pixel mapper: the pixel-to-value conversion of both axis directions, an axis of no
// length, pixels outside the plot, and value-to-pixel as its inverse.
#include "chart/axismapper.h"

#include <gtest/gtest.h>

namespace {

using kp::AxisMapper;

struct ToValueCase
{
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
    EXPECT_DOUBLE_EQ(c.mapper.toValue(c.pixel), c.expected) << c.what;
}

constexpr AxisMapper kBottom{0.0, 240.0, 20, 500, false};
constexpr AxisMapper kLeft{-4.0, 4.0, 10, 330, true};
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
    for (const AxisMapper& m :
         {kBottom, kLeft, AxisMapper{-0.3, 0.7, 3, 97, false}, AxisMapper{1e6, 1e6 + 7, 0, 355, true}}) {
        for (int p = m.startPixel - 30; p <= m.endPixel + 30; ++p)
            ASSERT_EQ(m.toPixel(m.toValue(p)), p) << "axis from " << m.minimum << " to " << m.maximum;
    }
}

TEST(AxisMapper, FarValuesAreClampedInsteadOfOverflowing)
{
    EXPECT_EQ(kBottom.toPixel(1e300), int(kp::kPixelLimit));
    EXPECT_EQ(kBottom.toPixel(-1e300), -int(kp::kPixelLimit));
    EXPECT_EQ(kLeft.toPixel(1e300), -int(kp::kPixelLimit)); // upwards on a vertical axis
}

} // namespace
