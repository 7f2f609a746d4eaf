// A series given whole (set-points: X and Y moved in, one colour, labels from a function of the
// index): it holds what adding the same points one by one gives (values, order bookkeeping,
// extents, labels, colours), makes a label only when one is read, keeps every label and colour
// when points are added afterwards, and counts how often its points were replaced whole.
#include "chart/lineseries.h"

#include <QString>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

using kp::LineSeries;

constexpr double kInf = std::numeric_limits<double>::infinity();

QString labelOf(int i)
{
    return i % 5 == 4 ? QString() : QStringLiteral("p%1").arg(i);
}

// The points as adding them gives: each added at the end, its X set where it differs from the
// index (as a series with X out of order comes to be).
void addOneByOne(LineSeries& s, const std::vector<double>& x, const std::vector<double>& y, TColor color)
{
    for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
        const int at = s.addValue(y[i], labelOf(int(i)), color);
        if (!(s.x(at) == x[i]))
            s.setX(at, x[i]);
    }
}

void expectSameExtent(const kp::ValueExtent& a, const kp::ValueExtent& b)
{
    EXPECT_EQ(a.hasFinite(), b.hasFinite());
    if (a.hasFinite() && b.hasFinite()) {
        EXPECT_EQ(a.minimum, b.minimum);
        EXPECT_EQ(a.maximum, b.maximum);
    }
    EXPECT_EQ(a.nonFinite, b.nonFinite);
}

struct WholeCase
{
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
};

std::vector<WholeCase> wholeCases()
{
    const double nan = std::nan("");
    std::vector<WholeCase> cases = {
        {"empty", {}, {}},
        {"in order with gaps", {0, 1, 2, 3, 4, 5}, {1, nan, 3, nan, nan, 2}},
        {"X out of order", {0, 5, 2, 3, 1, 9, 8}, {1, 2, 3, 4, 5, 6, 7}},
        {"a NaN X", {0, 1, nan, 3}, {4, 3, 2, 1}},
        {"infinities", {-kInf, 0, 1, kInf}, {kInf, 1, -kInf, 2}},
        {"X longer than Y: cut", {0, 1, 2, 3, 4}, {7, 8}},
        {"Y longer than X: cut", {0, 1}, {7, 8, 9, 10}},
    };
    // Long enough for the pyramids and the stride index, with runs of gaps.
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> value(0, 9);
    WholeCase longCase{"100,000 points with gaps", {}, {}};
    for (int i = 0; i < 100'000; ++i) {
        longCase.x.push_back(i);
        longCase.y.push_back(i % 7000 < 1500 ? nan : value(random));
    }
    cases.push_back(std::move(longCase));
    return cases;
}

TEST(SeriesGivenWhole, HoldsWhatAddingEachPointGives)
{
    for (const WholeCase& c : wholeCases()) {
        SCOPED_TRACE(c.name);
        LineSeries whole;
        whole.setSeriesColor(clRed);
        int made = 0;
        whole.setPoints(c.x, c.y, clLime, [&made](int i) {
            ++made;
            return labelOf(i);
        });
        LineSeries added;
        added.setSeriesColor(clRed);
        addOneByOne(added, c.x, c.y, clLime);

        ASSERT_EQ(whole.count(), added.count());
        EXPECT_EQ(made, 0) << "labels made before any was read";
        const auto sameValues = [](const std::vector<double>& a, const std::vector<double>& b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                              [](double p, double q) { return p == q || (std::isnan(p) && std::isnan(q)); });
        };
        EXPECT_TRUE(sameValues(whole.xValues(), added.xValues()));
        EXPECT_TRUE(sameValues(whole.yValues(), added.yValues()));
        EXPECT_EQ(whole.isXOrdered(), added.isXOrdered());
        expectSameExtent(whole.xExtent(), added.xExtent());
        expectSameExtent(whole.yExtent(), added.yExtent());
        const int n = whole.count();
        for (const auto& [first, end] : {std::pair{0, n}, std::pair{n / 3, n / 2}, std::pair{n / 2, n}})
            expectSameExtent(whole.yExtent(first, end), added.yExtent(first, end));
        EXPECT_EQ(whole.firstPointLabelled(), added.firstPointLabelled());
        for (int i = 0; i < n; i += std::max(1, n / 500)) {
            EXPECT_EQ(whole.label(i), added.label(i)) << i;
            EXPECT_EQ(whole.hasLabel(i), added.hasLabel(i)) << i;
            EXPECT_EQ(whole.colorAt(i), clLime) << i;
        }
        EXPECT_EQ(whole.colorAt(n), clRed) << "past the points: the series colour";
    }
}

// clDefault as the one colour: every point takes the series colour, also after it changes.
TEST(SeriesGivenWhole, DefaultColourIsTheSeriesColour)
{
    LineSeries s;
    s.setPoints({0, 1}, {1, 2});
    s.setSeriesColor(clBlue);
    EXPECT_EQ(s.colorAt(0), clBlue);
    EXPECT_EQ(s.colorAt(1), clBlue);
    EXPECT_FALSE(s.firstPointLabelled());
    EXPECT_EQ(s.label(1), QString());
}

// Points added, inserted or cleared after set-points: the points given whole keep their labels
// and colours, each new one has its own; clear forgets the function.
TEST(SeriesGivenWhole, AddingAfterwardsKeepsLabelsAndColours)
{
    LineSeries s;
    s.setPoints({0, 1, 2, 3}, {5, 6, 7, 8}, clLime, labelOf);
    EXPECT_EQ(s.addXY(1.5, 9, QStringLiteral("new"), clBlue), 2);
    EXPECT_EQ(s.addValue(10), 5);
    const std::vector<QString> labels = {labelOf(0), labelOf(1), QStringLiteral("new"),
                                         labelOf(2), labelOf(3), QString()};
    const std::vector<TColor> colours = {clLime, clLime, clBlue, clLime, clLime, s.seriesColor()};
    for (int i = 0; i < s.count(); ++i) {
        EXPECT_EQ(s.label(i), labels[std::size_t(i)]) << i;
        EXPECT_EQ(s.colorAt(i), colours[std::size_t(i)]) << i;
    }
    EXPECT_EQ(s.xValues(), (std::vector<double>{0, 1, 1.5, 2, 3, 5}));
    s.clear();
    s.addValue(1);
    EXPECT_EQ(s.label(0), QString());
    EXPECT_EQ(s.colorAt(0), s.seriesColor());
}

// The count of whole replacements: set-points and clear count, adding and setting points do not.
TEST(SeriesGivenWhole, CountsWholeReplacements)
{
    LineSeries s;
    EXPECT_EQ(s.replacedCount(), 0u);
    s.setPoints({0, 1}, {1, 2});
    s.addValue(3);
    s.addXY(0.5, 1);
    s.setY(0, 4);
    s.setX(1, 0.25);
    EXPECT_EQ(s.replacedCount(), 1u);
    s.clear();
    s.setPoints({}, {});
    EXPECT_EQ(s.replacedCount(), 3u);
}

} // namespace
