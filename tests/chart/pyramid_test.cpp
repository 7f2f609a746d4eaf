// The min/max pyramid against plain loops: extents and first-match searches over random ranges
// while values are appended, overwritten and inserted in the middle (through a series), with
// values that are not finite among them; and that appending grows it one block at a time.
#include "chart/lineseries.h"
#include "chart/minmaxpyramid.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

using kp::kPyramidBlock;
using kp::ValueExtent;

ValueExtent plainExtent(const std::vector<double>& v, std::size_t first, std::size_t end)
{
    ValueExtent e;
    for (std::size_t i = first; i < end; ++i)
        e.add(v[i]);
    return e;
}

void expectSame(const ValueExtent& a, const ValueExtent& b, const char* what, std::size_t first,
                std::size_t end)
{
    ASSERT_EQ(a.hasFinite(), b.hasFinite()) << what << " [" << first << ", " << end << ")";
    if (a.hasFinite()) {
        ASSERT_EQ(a.minimum, b.minimum) << what << " [" << first << ", " << end << ")";
        ASSERT_EQ(a.maximum, b.maximum) << what << " [" << first << ", " << end << ")";
    }
    ASSERT_EQ(a.nonFinite, b.nonFinite) << what << " [" << first << ", " << end << ")";
}

double randomValue(std::mt19937& random)
{
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    if (kind == 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (kind == 1)
        return std::numeric_limits<double>::infinity();
    if (kind == 2)
        return -std::numeric_limits<double>::infinity();
    return std::uniform_int_distribution<int>(-1000, 1000)(random) / 8.0;
}

// Puts random ranges to the series' Y pyramid: the extent and a first-at-or-above search.
void checkRanges(const kp::LineSeries& s, std::mt19937& random, const char* what)
{
    const std::vector<double>& y = s.yValues();
    const std::size_t n = y.size();
    expectSame(s.yExtent(), plainExtent(y, 0, n), what, 0, n);
    for (int k = 0; k < 200; ++k) {
        std::size_t a = std::uniform_int_distribution<std::size_t>(0, n)(random);
        std::size_t b = std::uniform_int_distribution<std::size_t>(0, n)(random);
        if (a > b)
            std::swap(a, b);
        expectSame(s.yExtent(int(a), int(b)), plainExtent(y, a, b), what, a, b);

        const double threshold = std::uniform_int_distribution<int>(-1000, 1000)(random) / 8.0;
        // The first finite value at or above the threshold.
        const auto atLeast = [&](const ValueExtent& e) { return e.hasFinite() && e.maximum >= threshold; };
        std::size_t expected = b;
        for (std::size_t i = a; i < b; ++i) {
            if (std::isfinite(y[i]) && y[i] >= threshold) {
                expected = i;
                break;
            }
        }
        ASSERT_EQ(s.yPyramid().findFirst(y, a, b, atLeast), expected)
            << what << " [" << a << ", " << b << ") threshold " << threshold;
    }
}

TEST(MinMaxPyramid, ExtentsAndSearchesMatchPlainLoopsThroughEdits)
{
    std::mt19937 random(2024);
    kp::LineSeries s;
    for (int i = 0; i < 20000; ++i)
        s.addValue(randomValue(random));
    checkRanges(s, random, "appended");

    for (int k = 0; k < 50; ++k)
        s.setY(std::uniform_int_distribution<int>(0, s.count() - 1)(random), randomValue(random));
    checkRanges(s, random, "after set-Y");

    for (int k = 0; k < 20; ++k)
        s.addXY(std::uniform_int_distribution<int>(0, s.count() - 1)(random) + 0.5, randomValue(random));
    checkRanges(s, random, "after inserts in the middle");

    for (int i = 0; i < 500; ++i)
        s.addValue(randomValue(random));
    checkRanges(s, random, "appended after inserts");

    s.clear();
    EXPECT_TRUE(s.yExtent().empty());
    for (int i = 0; i < 100; ++i)
        s.addValue(randomValue(random));
    checkRanges(s, random, "after clear");
}

TEST(MinMaxPyramid, AppendingGrowsItBlockByBlock)
{
    std::vector<double> values;
    kp::MinMaxPyramid pyramid;
    for (std::size_t i = 0; i < 8 * kPyramidBlock; ++i) {
        values.push_back(double(i));
        pyramid.appended(values);
    }
    // Eight complete blocks, four pairs, two, one: built as the values came, with no query.
    EXPECT_EQ(pyramid.levelSizes(), (std::vector<std::size_t>{8, 4, 2, 1}));

    pyramid.invalidateFrom(3 * kPyramidBlock + 5);
    EXPECT_EQ(pyramid.levelSizes(), (std::vector<std::size_t>{3, 1, 0, 0})) << "cut back before block 3";
    values[3 * kPyramidBlock + 5] = -7;
    EXPECT_EQ(pyramid.extent(values, 0, values.size()).minimum, -7.0) << "grown again by the query";
    EXPECT_EQ(pyramid.levelSizes(), (std::vector<std::size_t>{8, 4, 2, 1}));

    values[100] = 1e9;
    pyramid.overwritten(values, 100);
    EXPECT_EQ(pyramid.extent(values, 64, 200).maximum, 1e9) << "patched in place";
}

} // namespace
