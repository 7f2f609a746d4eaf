// The sums of Y and the column summaries against plain loops: sums over random ranges while values
// are appended, overwritten, inserted in the middle and replaced whole (NaNs and infinities left
// out); a column's count, mean and highest for every pixel of X-ordered and unordered series; and
// that the X span under a pixel holds exactly the values the mapper rounds to it.
#include "chart/columnsummary.h"
#include "chart/lineseries.h"
#include "seriesmaker.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

double randomValue(std::mt19937& random)
{
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    if (kind < 3)
        return kNaN;
    if (kind == 3)
        return kInf;
    if (kind == 4)
        return -kInf;
    // Eighths: every sum below is exact, so the totals can be compared exactly.
    return std::uniform_int_distribution<int>(0, 72)(random) / 8.0;
}

kp::ValueSum plainSum(const kp::Series& s, int first, int end)
{
    kp::ValueSum sum;
    for (int i = first; i < end; ++i) {
        if (std::isfinite(s.y(i))) {
            sum.sum += s.y(i);
            ++sum.count;
        }
    }
    return sum;
}

void checkRandomRanges(const kp::Series& s, std::mt19937& random, const char* after)
{
    const int n = s.count();
    for (int k = 0; k < 200; ++k) {
        int a = std::uniform_int_distribution<int>(0, n)(random);
        int b = std::uniform_int_distribution<int>(0, n)(random);
        if (a > b)
            std::swap(a, b);
        const kp::ValueSum got = s.ySum(a, b);
        const kp::ValueSum want = plainSum(s, a, b);
        ASSERT_EQ(got.count, want.count) << after << " [" << a << ", " << b << ")";
        ASSERT_EQ(got.sum, want.sum) << after << " [" << a << ", " << b << ")";
    }
    // The whole series and the ends.
    ASSERT_EQ(s.ySum(0, n).count, plainSum(s, 0, n).count) << after;
    ASSERT_EQ(s.ySum(0, n).sum, plainSum(s, 0, n).sum) << after;
    ASSERT_EQ(s.ySum(n, n).count, 0) << after;
}

TEST(PrefixSums, matchPlainSumsThroughEveryChange)
{
    std::mt19937 random(7);
    kp::LineSeries s;
    for (int i = 0; i < 3000; ++i)
        s.addValue(randomValue(random));
    checkRandomRanges(s, random, "appended");
    for (int i = 0; i < 500; ++i) // grown after the first query
        s.addValue(randomValue(random));
    checkRandomRanges(s, random, "appended after a query");
    for (int k = 0; k < 50; ++k) {
        s.setY(std::uniform_int_distribution<int>(0, s.count() - 1)(random), randomValue(random));
        checkRandomRanges(s, random, "overwritten");
    }
    for (int k = 0; k < 20; ++k) {
        const int at = std::uniform_int_distribution<int>(0, s.count() - 1)(random);
        s.addXY(s.x(at), randomValue(random)); // goes in after the points with the same X
        checkRandomRanges(s, random, "inserted");
    }
    std::vector<double> x(5000);
    std::vector<double> y(5000);
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = double(i);
        y[i] = randomValue(random);
    }
    s.setPoints(std::move(x), std::move(y));
    checkRandomRanges(s, random, "replaced whole");
    s.clear();
    EXPECT_EQ(s.ySum(0, 0).count, 0);
}

// Summary of the column as the rule says it, by looking at every point.
kp::ColumnSummary plainColumn(const kp::Series& s, const kp::AxisMapper& h, int pixel)
{
    kp::ColumnSummary c;
    double sum = 0;
    for (int i = 0; i < s.count(); ++i) {
        if (h.toPixel(s.x(i)) != pixel || !std::isfinite(s.y(i)))
            continue;
        sum += s.y(i);
        c.highest = c.count == 0 ? s.y(i) : std::max(c.highest, s.y(i));
        ++c.count;
    }
    if (c.count > 0)
        c.mean = sum / double(c.count);
    return c;
}

TEST(ColumnSummary, everyColumnAsThePlainScanSaysOrderedOrNot)
{
    std::mt19937 random(11);
    std::vector<double> x(4000);
    std::vector<double> y(4000);
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = double(i) / 3;
        y[i] = randomValue(random);
    }
    // A run of missing values a few columns wide.
    for (std::size_t i = 1000; i < 1400; ++i)
        y[i] = kNaN;
    const auto ordered = kptest::makeSeries<kp::LineSeries>(x, y);
    std::vector<double> shuffled = x;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    const auto unordered = kptest::makeSeries<kp::LineSeries>(shuffled, y);
    ASSERT_TRUE(ordered->isXOrdered());
    ASSERT_FALSE(unordered->isXOrdered());
    const kp::AxisMapper h{0, x.back(), 40, 340, false};
    for (const kp::Series* s : {static_cast<const kp::Series*>(ordered.get()),
                                static_cast<const kp::Series*>(unordered.get())}) {
        for (int pixel = 35; pixel <= 345; ++pixel) {
            const kp::ColumnSummary got = kp::summariseColumn(*s, h, pixel);
            const kp::ColumnSummary want = plainColumn(*s, h, pixel);
            ASSERT_EQ(got.count, want.count) << "pixel " << pixel << " ordered " << s->isXOrdered();
            if (want.count == 0) {
                EXPECT_TRUE(std::isnan(got.mean) && std::isnan(got.highest)) << pixel;
                continue;
            }
            EXPECT_DOUBLE_EQ(got.mean, want.mean) << pixel;
            EXPECT_EQ(got.highest, want.highest) << pixel;
        }
    }
    // On the ordered series the column is a run of points, [first, end).
    const kp::ColumnSummary c = kp::summariseColumn(*ordered, h, 200);
    EXPECT_EQ(h.toPixel(x[std::size_t(c.first)]), 200);
    EXPECT_EQ(h.toPixel(x[std::size_t(c.end - 1)]), 200);
    EXPECT_EQ(h.toPixel(x[std::size_t(c.first - 1)]), 199);
    EXPECT_EQ(h.toPixel(x[std::size_t(c.end)]), 201);
}

TEST(ColumnSummary, theXSpanUnderAPixelIsWhatTheMapperRoundsToIt)
{
    // Days of three-hour values over a plot 300 pixels wide, and a zoomed range not at zero.
    const kp::AxisMapper mappers[] = {{0, 270000, 40, 340, false}, {1234.5, 1300.25, 10, 500, false}};
    for (const kp::AxisMapper& h : mappers) {
        for (int pixel = h.startPixel; pixel <= h.endPixel; pixel += 7) {
            const kp::XSpan span = kp::columnXSpan(h, pixel);
            ASSERT_LT(span.from, span.to);
            EXPECT_EQ(h.toPixel(span.from), pixel);
            EXPECT_EQ(h.toPixel(std::nextafter(span.to, span.from)), pixel);
            EXPECT_EQ(h.toPixel(std::nextafter(span.from, -kInf)), pixel - 1);
            EXPECT_EQ(h.toPixel(span.to), pixel + 1);
        }
    }
}

} // namespace
