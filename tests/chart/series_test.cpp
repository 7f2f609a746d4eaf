// Series data: the add-value and add-point operations (order with equal X), point colours and
// their colour texts, set-X / set-Y, the X-order bookkeeping, and the extent of X after set-X.
#include "chart/chart.h"
#include "chart/lineseries.h"
#include "chart/pointseries.h"
#include "platform/failure.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

using kp::LineSeries;

TEST(Series, AddValueTakesThePointCountAsX)
{
    LineSeries s;
    EXPECT_EQ(s.addXY(10.0, 1.0), 0); // X from the point count, not from the last X
    // X 1 is below the 10 already there, yet the point lands at index 1: addValue appends and
    // never sorts, so the series is out of order from here on.
    EXPECT_EQ(s.addValue(3.0, QStringLiteral("a"), clYellow), 1);
    EXPECT_EQ(s.addValue(4.0), 2);
    ASSERT_EQ(s.count(), 3);
    EXPECT_EQ(s.x(1), 1.0);
    EXPECT_EQ(s.y(1), 3.0);
    EXPECT_EQ(s.label(1), QStringLiteral("a"));
    EXPECT_EQ(s.x(2), 2.0);
    EXPECT_EQ(s.label(2), QString());
    EXPECT_FALSE(s.hasLabel(0)) << "before the stored labels";
    EXPECT_TRUE(s.hasLabel(1));
    EXPECT_FALSE(s.hasLabel(2)) << "past the stored labels";
    // This point has a colour but an empty label, and the next one has a label. Storing "b" for
    // index 4 means index 3 has a stored entry too, and hasLabel must still say no for it.
    s.addValue(5.0, QString(), clRed);
    s.addValue(6.0, QStringLiteral("b"));
    EXPECT_FALSE(s.hasLabel(3)) << "an empty label stored before a later one";
    EXPECT_TRUE(s.hasLabel(4));
    EXPECT_EQ(s.xValues(), (std::vector<double>{10.0, 1.0, 2.0, 3.0, 4.0}));
    EXPECT_EQ(s.yValues(), (std::vector<double>{1.0, 3.0, 4.0, 5.0, 6.0}));
}

struct AddXYCase
{
    const char* what;
    std::vector<double> xs;         // added in this order; point k gets Y = k
    // An index holds only at the moment of its own call, because a later insertion can push the
    // point up. Adding 5, 3, 1 returns 0 each time, although only the last point stays at 0.
    std::vector<int> expectedIndex; // what each addXY returned
    std::vector<double> finalY;     // Y in index order afterwards
};

class SeriesAddXY : public ::testing::TestWithParam<AddXYCase>
{
};

TEST_P(SeriesAddXY, InsertsInAscendingXAfterEqualX)
{
    const AddXYCase& c = GetParam();
    LineSeries s;
    std::vector<int> indices;
    // Y, label and colour all carry k, the point's number in order of adding, so a point can be
    // recognised wherever later insertions move it.
    for (std::size_t k = 0; k < c.xs.size(); ++k)
        indices.push_back(s.addXY(c.xs[k], double(k), QStringLiteral("p%1").arg(k), TColor(k)));
    EXPECT_EQ(indices, c.expectedIndex) << c.what;
    // Must stop the test on a mismatch, since the loop below indexes finalY by the series' count.
    ASSERT_EQ(std::size_t(s.count()), c.finalY.size());
    for (int i = 0; i < s.count(); ++i) {
        // Y read back is the number the point was added under. It leads to the X, label and colour
        // that point was given, which shows that all of them moved together.
        const int k = int(s.y(i));
        EXPECT_EQ(s.y(i), c.finalY[std::size_t(i)]) << c.what << " at " << i;
        EXPECT_EQ(s.x(i), c.xs[std::size_t(k)]) << c.what;
        EXPECT_EQ(s.label(i), QStringLiteral("p%1").arg(k)) << "label follows its point";
        EXPECT_EQ(s.colorAt(i), TColor(k)) << "colour follows its point";
    }
    EXPECT_TRUE(s.isXOrdered());
}

// In the fourth case the last 2 passes only the 3 and goes in at index 3, so Y reads 0, 1, 2, 4,
// 3. In the fifth, 1.5 goes ahead of both 2s, and the final 2 then follows them at index 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeriesAddXY,
    ::testing::Values(
        AddXYCase{"ascending", {0, 1, 2}, {0, 1, 2}, {0, 1, 2}},
        AddXYCase{"equal X keep the order they came in", {0, 0, 0}, {0, 1, 2}, {0, 1, 2}},
        AddXYCase{"smaller X goes first", {5, 3, 1}, {0, 0, 0}, {2, 1, 0}},
        AddXYCase{"into the middle, after the equal ones", {1, 2, 2, 3, 2}, {0, 1, 2, 3, 3}, {0, 1, 2, 4, 3}},
        AddXYCase{"before the equal ones only when smaller", {2, 2, 1.5, 2}, {0, 1, 0, 3}, {2, 0, 1, 3}}));

TEST(Series, ColourOfAPointFallsBackToTheSeriesColour)
{
    LineSeries s;
    s.setSeriesColor(clRed);
    s.addValue(1, {}, clYellow);
    s.addValue(2, {}, clDefault);
    s.addValue(3); // no colour given
    struct
    {
        int index;
        TColor expected;
        const char* text;
    } const cases[] = {
        {0, clYellow, "clYellow"}, // its own colour
        {1, clRed, "clRed"},       // the no-own-colour value
        {2, clRed, "clRed"},       // never given one
        {7, clRed, "clRed"},       // beyond the stored colours
        {-1, clRed, "clRed"},
    };
    // Reading a colour accepts an index outside the series, here 7 and -1 with three points, and
    // gives the series colour; setX and setY throw on such an index.
    for (const auto& c : cases) {
        EXPECT_EQ(s.colorAt(c.index), c.expected) << c.index;
        EXPECT_EQ(kp::colorToString(s.colorAt(c.index)), QString::fromLatin1(c.text)) << c.index;
    }
    s.setSeriesColor(clLime);
    EXPECT_EQ(s.colorAt(1), clLime) << "read when asked, not stored with the point";
    EXPECT_EQ(s.colorAt(0), clYellow);
}

TEST(Series, ColourTextsOfStoredColours)
{
    // A colour with a name gives that name; the others give a dollar sign and eight upper-case hex
    // digits, leading zeros and top byte included.
    const struct
    {
        TColor color;
        const char* text;
    } cases[] = {{clLime, "clLime"},
                 {clBtnFace, "clBtnFace"},
                 {0x00123456, "$00123456"},
                 {0xFF00001F, "$FF00001F"},
                 {0x20000001, "$20000001"}};
    LineSeries s;
    s.setSeriesColor(clBlue);
    for (const auto& c : cases)
        s.addValue(0, {}, c.color);
    for (int i = 0; i < s.count(); ++i)
        EXPECT_EQ(kp::colorToString(s.colorAt(i)), QString::fromLatin1(cases[i].text));
}

TEST(Series, SetXAndSetYOverwriteWithoutResorting)
{
    kp::Chart chart;
    auto* s = chart.addSeries(std::make_unique<kp::PointSeries>());
    // Equal X keep the order of adding, so yellow, blue and red stand at indices 0, 1 and 2.
    for (const TColor c : {clYellow, clBlue, clRed})
        s->addXY(0, 0, {}, c);
    // Adding the points may have left a repaint pending. It is cleared here so that the pending
    // one seen after setX can only come from setX.
    chart.repaintNow();
    ASSERT_FALSE(chart.isRepaintPending());

    // 12.4 is larger than the two X of 0 that follow, so re-sorting would carry the yellow point
    // to index 2.
    s->setX(0, 12.4);
    EXPECT_TRUE(chart.isRepaintPending());
    s->setY(0, 3.5);
    EXPECT_EQ(s->x(0), 12.4);
    EXPECT_EQ(s->y(0), 3.5);
    EXPECT_EQ(s->colorAt(0), clYellow) << "the point keeps its index";
    EXPECT_EQ(s->colorAt(1), clBlue);
    EXPECT_FALSE(s->isXOrdered());
}

TEST(Series, BadIndexFailsWithTheListError)
{
    LineSeries s;
    s.addValue(1);
    // With one point, index 1 equals the count and is the first bad one above; -1 is the first
    // below.
    const struct
    {
        int index;
        const char* message;
    } cases[] = {{1, "List index out of bounds (1)"}, {-1, "List index out of bounds (-1)"}};
    for (const auto& c : cases) {
        // Pass 0 tries setX and pass 1 setY, so both must fail with the same message.
        for (int which = 0; which < 2; ++which) {
            try {
                which == 0 ? s.setX(c.index, 1) : s.setY(c.index, 1);
                ADD_FAILURE() << "no failure for " << c.index;
            } catch (const kp::ListIndexError& e) {
                EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
            }
        }
    }
    EXPECT_EQ(s.y(0), 1.0);
}

TEST(Series, ClearEmptiesEverything)
{
    LineSeries s;
    s.addValue(1, QStringLiteral("x"), clRed);
    s.setX(0, -5);
    s.addValue(2);
    s.clear();
    EXPECT_EQ(s.count(), 0);
    EXPECT_TRUE(s.isXOrdered());
    EXPECT_FALSE(s.firstPointLabelled());
    // The new point takes index 0, where the labelled red point stood. A label or colour left
    // behind by clear would show up on it.
    EXPECT_EQ(s.addValue(7), 0);
    EXPECT_EQ(s.label(0), QString());
    EXPECT_EQ(s.colorAt(0), s.seriesColor());
}

// A plain model of the add-point rule: walk back from the end past every larger X.
int modelInsert(std::vector<double>& xs, double x)
{
    // The walk stops at the first X from the end that is not larger, even when the order is
    // broken: 4 added to 0, 9, 2 goes to index 3, behind the 2, and the 9 is never reached. The
    // strict comparison puts equal X after those already there.
    std::size_t at = xs.size();
    while (at > 0 && xs[at - 1] > x)
        --at;
    xs.insert(xs.begin() + std::ptrdiff_t(at), x);
    return int(at);
}

TEST(Series, RandomEditsKeepTheOrderFlagAndInsertionRight)
{
    // A fixed seed makes a failing step repeatable with the same standard library; the
    // distributions may give other numbers with another one.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> op(0, 9);
    // Only 21 different values, so equal X come up often.
    std::uniform_int_distribution<int> value(0, 20);
    LineSeries s;
    std::vector<double> model;
    for (int step = 0; step < 2000; ++step) {
        const int kind = op(random);
        const double x = value(random);
        // About six steps in ten insert, three overwrite an X and one appends. An empty model
        // always inserts, because picking an index below needs at least one point.
        if (kind < 6 || model.empty()) {
            ASSERT_EQ(s.addXY(x, 0), modelInsert(model, x)) << "step " << step;
        } else if (kind < 9) {
            const int i = std::uniform_int_distribution<int>(0, int(model.size()) - 1)(random);
            s.setX(i, x);
            model[std::size_t(i)] = x;
        } else {
            // The new X is the point count, which can be smaller than the last X, so this step can
            // break the order as setX can.
            s.addValue(0);
            model.push_back(double(model.size()));
        }
        ASSERT_EQ(s.xValues(), model) << "step " << step;
        ASSERT_EQ(s.isXOrdered(), std::is_sorted(model.begin(), model.end())) << "step " << step;
    }
}

// The extent of X after set-X calls, against a plain loop: taken from the ends while X is in order
// (no X pyramid built then), from the X pyramid once the order is broken or a NaN X stands.
struct XExtentCase
{
    const char* what;
    std::function<void(LineSeries&)> setX; // on 100 points at X = 0, 1, ..., 99
    bool ordered;
};

TEST(Series, XExtentAfterSetXIsThatOfEveryX)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::vector<XExtentCase> cases = {
        {"a middle X moved within its neighbours", [](LineSeries& s) { s.setX(50, 50.5); }, true},
        {"the ends moved out",
         [](LineSeries& s) {
             s.setX(0, -7);
             s.setX(99, 1e9);
         },
         true},
        {"infinities at both ends",
         [](LineSeries& s) {
             // Two minus infinities in front put the smallest finite X at index 2, so the expected
             // extent is 2 to 98 with nonFinite set.
             s.setX(0, -inf);
             s.setX(1, -inf);
             s.setX(99, inf);
         },
         true},
        {"every X minus infinity",
         [](LineSeries& s) {
             // Equal infinities still count as ordered, but no finite X is left, so the minimum
             // and maximum are not compared for this case.
             for (int i = 0; i < s.count(); ++i)
                 s.setX(i, -inf);
         },
         true},
        {"the last X moved to the front", [](LineSeries& s) { s.setX(99, -3); }, false},
        {"the order broken, then mended",
         [](LineSeries& s) {
             // 500 breaks the order and 10 restores it. The order flag must recover, and 500 must
             // not linger as the maximum.
             s.setX(10, 500);
             s.setX(10, 10);
         },
         true},
        {"a NaN X", [](LineSeries& s) { s.setX(40, std::nan("")); }, false},
        {"an infinity in the middle", [](LineSeries& s) { s.setX(40, inf); }, false},
    };
    for (const XExtentCase& c : cases) {
        LineSeries s;
        for (int i = 0; i < 100; ++i)
            s.addValue(i % 7);
        c.setX(s);
        ASSERT_EQ(s.isXOrdered(), c.ordered) << c.what;
        kp::ValueExtent want;
        // NaN only marks a gap and an infinity only marks nonFinite; neither touches the minimum
        // or maximum, which cover finite X alone.
        for (const double x : s.xValues()) {
            if (std::isnan(x))
                want.gap = true;
            else if (std::isinf(x))
                want.nonFinite = true;
            else
                want = {std::min(want.minimum, x), std::max(want.maximum, x), want.nonFinite, want.gap};
        }
        const kp::ValueExtent got = s.xExtent();
        EXPECT_EQ(got.hasFinite(), want.hasFinite()) << c.what;
        if (want.hasFinite()) {
            EXPECT_EQ(got.minimum, want.minimum) << c.what;
            EXPECT_EQ(got.maximum, want.maximum) << c.what;
        }
        EXPECT_EQ(got.nonFinite, want.nonFinite) << c.what;
        EXPECT_EQ(got.gap, want.gap) << c.what;
        // Must come after xExtent, the call that needs the X pyramid when order is broken. Equal
        // byte counts mean the Y pyramid is all the series holds.
        EXPECT_EQ(s.pyramidBytes() == s.yPyramid().bytes(), c.ordered) << c.what << ": an X pyramid built";
    }
}

} // namespace
