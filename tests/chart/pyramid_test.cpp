// The min/max pyramid against plain loops: extents and first- and last-match searches over random
// ranges while values are appended, overwritten and inserted in the middle (through a series),
// with infinities, scattered NaNs and runs of NaN among them (a NaN is a missing value: it stays
// out of the extent and only marks a gap); and that appending grows it one block at a time.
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

// Written out on its own rather than through ValueExtent::add, which the pyramid uses.
ValueExtent plainExtent(const std::vector<double>& v, std::size_t first, std::size_t end)
{
    ValueExtent e;
    for (std::size_t i = first; i < end; ++i) {
        if (std::isnan(v[i])) {
            e.gap = true;
        } else if (std::isinf(v[i])) {
            e.nonFinite = true;
        } else {
            e.minimum = std::min(e.minimum, v[i]);
            e.maximum = std::max(e.maximum, v[i]);
        }
    }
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
    ASSERT_EQ(a.gap, b.gap) << what << " [" << first << ", " << end << ")";
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double randomValue(std::mt19937& random)
{
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    if (kind == 0)
        return kNaN;
    if (kind == 1)
        return std::numeric_limits<double>::infinity();
    if (kind == 2)
        return -std::numeric_limits<double>::infinity();
    return std::uniform_int_distribution<int>(-1000, 1000)(random) / 8.0;
}

// Appends `count` random values, with a run of NaN (up to three blocks long) now and then.
void appendRandom(kp::LineSeries& s, int count, std::mt19937& random)
{
    for (int i = 0; i < count; ++i) {
        if (std::uniform_int_distribution<int>(0, 999)(random) == 0) {
            const int run = std::uniform_int_distribution<int>(1, 3 * int(kPyramidBlock))(random);
            for (int k = 0; k < run; ++k)
                s.addValue(kNaN);
        }
        s.addValue(randomValue(random));
    }
}

// The first (or, from the back, the last) index of [a, b) whose value passes, by a plain loop;
// b when none does.
template <class Passes>
std::size_t plainFind(const std::vector<double>& y, std::size_t a, std::size_t b, bool fromBack, Passes passes)
{
    for (std::size_t k = 0; k < b - a; ++k) {
        const std::size_t i = fromBack ? b - 1 - k : a + k;
        if (passes(y[i]))
            return i;
    }
    return b;
}

// Puts random ranges to the series' Y pyramid: the extent, first- and last-at-or-above searches
// and searches for the first and last NaN.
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
        // A finite value at or above the threshold.
        const auto atLeast = [&](const ValueExtent& e) { return e.hasFinite() && e.maximum >= threshold; };
        const auto isAtLeast = [&](double v) { return std::isfinite(v) && v >= threshold; };
        const auto gap = [](const ValueExtent& e) { return e.gap; };
        const auto isNaN = [](double v) { return std::isnan(v); };
        const kp::MinMaxPyramid& pyramid = s.yPyramid();
        ASSERT_EQ(pyramid.findFirst(y, a, b, atLeast), plainFind(y, a, b, false, isAtLeast))
            << what << " [" << a << ", " << b << ") threshold " << threshold;
        ASSERT_EQ(pyramid.findLast(y, a, b, atLeast), plainFind(y, a, b, true, isAtLeast))
            << what << " [" << a << ", " << b << ") last, threshold " << threshold;
        ASSERT_EQ(pyramid.findFirst(y, a, b, gap), plainFind(y, a, b, false, isNaN))
            << what << " [" << a << ", " << b << ") first NaN";
        ASSERT_EQ(pyramid.findLast(y, a, b, gap), plainFind(y, a, b, true, isNaN))
            << what << " [" << a << ", " << b << ") last NaN";
    }
}

TEST(MinMaxPyramid, ExtentsAndSearchesMatchPlainLoopsThroughEdits)
{
    std::mt19937 random(2024);
    kp::LineSeries s;
    appendRandom(s, 20000, random);
    checkRanges(s, random, "appended");

    for (int k = 0; k < 50; ++k)
        s.setY(std::uniform_int_distribution<int>(0, s.count() - 1)(random), randomValue(random));
    checkRanges(s, random, "after set-Y");

    for (int k = 0; k < 20; ++k)
        s.addXY(std::uniform_int_distribution<int>(0, s.count() - 1)(random) + 0.5, randomValue(random));
    checkRanges(s, random, "after inserts in the middle");

    appendRandom(s, 500, random);
    checkRanges(s, random, "appended after inserts");

    s.clear();
    EXPECT_TRUE(s.yExtent().empty());
    for (int i = 0; i < 100; ++i)
        s.addValue(randomValue(random));
    checkRanges(s, random, "after clear");

    s.clear();
    for (std::size_t i = 0; i < 5 * kPyramidBlock + 3; ++i)
        s.addValue(kNaN);
    EXPECT_TRUE(s.yExtent().empty()) << "NaN only";
    EXPECT_TRUE(s.yExtent().gap);
    checkRanges(s, random, "NaN only");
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
