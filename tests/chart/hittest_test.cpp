// Hit testing as pure functions: the segment rule, the line-series test over the visible points,
// the marker squares, and the visible run itself; each case through the scan and through the
// search on a series.
#include "chart/hittest.h"
#include "chart/lineseries.h"
#include "tests/chart/seriesmaker.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using kp::AxisMapper;

// One pixel per unit both ways: X pixel = x, Y pixel = 100 - y.
constexpr AxisMapper kH{0.0, 100.0, 0, 100, false};
// The last field turns this axis around because screen rows grow downward: value 100 falls on
// pixel 0 and value 0 on pixel 100.
constexpr AxisMapper kV{0.0, 100.0, 0, 100, true};

// Two columns of equal length, where x[i] and y[i] make point i. The scan functions take them as
// they are, and makeSeries builds a series from them.
struct Points
{
    std::vector<double> x;
    std::vector<double> y;
};

// Points given by their pixels.
Points atPixels(const std::vector<QPoint>& pixels)
{
    Points p;
    for (const QPoint& q : pixels) {
        p.x.push_back(q.x());
        // Undoes the turn made by kV, so a case can be written in screen pixels: row 13 is stored
        // as 87, and kV maps 87 back to 13.
        p.y.push_back(100.0 - q.y());
    }
    return p;
}

// The expected value is the index of the point hit, or of the first point of the segment hit; -1
// stands for no hit.
struct LineCase
{
    const char* what;
    std::vector<QPoint> points;
    QPoint pointer;
    int expected;
};

class LineHitTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(LineHitTest, FindsThePointOrSegmentUnderThePointer)
{
    const LineCase& c = GetParam();
    const Points p = atPixels(c.points);
    EXPECT_EQ(kp::hitTestLineScan(p.x, p.y, kH, kV, c.pointer), c.expected) << c.what;
    // The same points go through a real series and must give the same answer, so the two ways
    // cannot drift apart unnoticed.
    const auto series = kptest::makeSeries<kp::LineSeries>(p.x, p.y);
    EXPECT_EQ(kp::hitTestLine(*series, kH, kV, c.pointer), c.expected) << c.what;
}

// The gentle slope from (0, 10) to (10, 13) passes x = 5 at 11.5, so rows 11 and 12 are half a
// pixel away and hit, while 10 and 13 are one and a half away and miss. In the two out-of-range
// cases the pointer lies right on the segment, yet the answer is -1 because no part of the line is
// in the visible range.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineHitTest,
    ::testing::Values(
        LineCase{"exact first point", {{10, 50}, {20, 50}}, {10, 50}, 0},
        LineCase{"exact last point", {{10, 50}, {20, 50}}, {20, 50}, 1},
        LineCase{"on a flat segment", {{10, 50}, {20, 50}}, {15, 50}, 0},
        LineCase{"a whole pixel off a flat segment", {{10, 50}, {20, 50}}, {15, 51}, -1},
        LineCase{"half a pixel under a gentle slope", {{0, 10}, {10, 13}}, {5, 11}, 0},
        LineCase{"half a pixel over a gentle slope", {{0, 10}, {10, 13}}, {5, 12}, 0},
        LineCase{"one and a half pixels off a gentle slope", {{0, 10}, {10, 13}}, {5, 10}, -1},
        LineCase{"one and a half pixels off the other way", {{0, 10}, {10, 13}}, {5, 13}, -1},
        LineCase{"half a pixel left of a steep segment", {{10, 0}, {13, 10}}, {11, 5}, 0},
        LineCase{"half a pixel right of a steep segment", {{10, 0}, {13, 10}}, {12, 5}, 0},
        LineCase{"one and a half pixels beside a steep segment", {{10, 0}, {13, 10}}, {13, 5}, -1},
        LineCase{"on the diagonal", {{0, 0}, {10, 10}}, {4, 4}, 0},
        LineCase{"next to the diagonal", {{0, 0}, {10, 10}}, {4, 5}, -1},
        LineCase{"on the line but past the segment's end", {{10, 50}, {20, 50}}, {25, 50}, -1},
        LineCase{"on the line but before the segment's start", {{10, 50}, {20, 50}}, {5, 50}, -1},
        LineCase{"second segment", {{0, 50}, {10, 50}, {10, 60}}, {10, 55}, 1},
        LineCase{"zero-length segment never matches", {{5, 5}, {5, 5}, {30, 30}}, {5, 6}, -1},
        LineCase{"a point exactly on a zero-length segment is a point", {{5, 5}, {5, 5}}, {5, 5}, 0},
        LineCase{"first match wins: a segment before a later exact point",
                 {{0, 50}, {10, 50}, {5, 50}},
                 {5, 50},
                 0},
        LineCase{"first match wins: the earlier of two overlapping segments",
                 {{0, 50}, {10, 50}, {0, 50}},
                 {3, 50},
                 0},
        LineCase{"exact point before a later segment", {{7, 50}, {0, 40}, {20, 60}}, {7, 50}, 0},
        LineCase{"a segment entering the plot from the left", {{-10, 50}, {10, 50}}, {0, 50}, 0},
        LineCase{"no points", {}, {0, 0}, -1},
        LineCase{"every point left of the range", {{-20, 50}, {-10, 50}}, {-15, 50}, -1},
        LineCase{"every point right of the range", {{120, 50}, {130, 50}}, {125, 50}, -1}));

TEST(OnSegment, SquareEdgesOfTheBoundingBoxAreIncluded)
{
    EXPECT_TRUE(kp::onSegment({0, 0}, {10, 0}, {0, 0}));
    EXPECT_TRUE(kp::onSegment({0, 0}, {10, 0}, {10, 0}));
    // The pointer is on the endless line through both ends but one pixel past the second, so only
    // the bounding box rejects it.
    EXPECT_FALSE(kp::onSegment({0, 0}, {10, 0}, {11, 0}));
    EXPECT_FALSE(kp::onSegment({3, 3}, {3, 3}, {3, 3})) << "no length";
    // The pointer is the exact midpoint. The squared length of this segment is about 4e12, so
    // arithmetic that squared it in 32 bits would overflow.
    EXPECT_TRUE(kp::onSegment({1000000, 0}, {-1000000, 2}, {0, 1})) << "no overflow on long segments";
}

struct MarkerCase
{
    const char* what;
    std::vector<QPoint> points;
    QPoint pointer;
    int expected;
};

class MarkerHitTest : public ::testing::TestWithParam<MarkerCase>
{
};

TEST_P(MarkerHitTest, HitsTheMarkerSquare)
{
    const MarkerCase& c = GetParam();
    const Points p = atPixels(c.points);
    // The 4 is the distance from the centre to the square's edge, with the edge included: a marker
    // at 50 covers 46 to 54, and 55 is outside.
    EXPECT_EQ(kp::hitTestMarkersScan(p.x, p.y, kH, kV, 4, c.pointer), c.expected) << c.what;
    const auto series = kptest::makeSeries<kp::LineSeries>(p.x, p.y);
    EXPECT_EQ(kp::hitTestMarkers(*series, kH, kV, 4, c.pointer), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkerHitTest,
                         ::testing::Values(MarkerCase{"centre", {{50, 50}}, {50, 50}, 0},
                                           MarkerCase{"corner", {{50, 50}}, {54, 46}, 0},
                                           MarkerCase{"other corner", {{50, 50}}, {46, 54}, 0},
                                           MarkerCase{"just outside", {{50, 50}}, {55, 50}, -1},
                                           MarkerCase{"just below", {{50, 50}}, {50, 55}, -1},
                                           MarkerCase{
                                               "stacked: the first wins", {{50, 50}, {50, 50}}, {50, 50}, 0},
                                           MarkerCase{"second marker", {{10, 10}, {50, 50}}, {52, 50}, 1},
                                           MarkerCase{"none", {}, {50, 50}, -1}));

// A case with first greater than last, written 0 and -1, expects an empty run.
struct RunCase
{
    const char* what;
    std::vector<double> x;
    double minimum;
    double maximum;
    int first;
    int last;
};

class VisibleRunTest : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(VisibleRunTest, TakesThePointsInRangeAndOneEachSide)
{
    const RunCase& c = GetParam();
    // The Y values are all zero because the run depends on X and the range alone.
    const auto series = kptest::makeSeries<kp::LineSeries>(c.x, std::vector<double>(c.x.size(), 0.0));
    for (const kp::VisibleRun& run :
         {kp::visibleRunScan(c.x, c.minimum, c.maximum), kp::visibleRun(*series, c.minimum, c.maximum)}) {
        // For an empty run only empty() is checked, so either function may hold whatever indices
        // it likes there.
        if (c.first > c.last) {
            EXPECT_TRUE(run.empty()) << c.what;
        } else {
            EXPECT_EQ(run.first, c.first) << c.what;
            EXPECT_EQ(run.last, c.last) << c.what;
        }
    }
}

// With X 0 to 5 and the range 1.5 to 3.5, points 2 and 3 are inside and one neighbour on each side
// makes the run 1 to 4. Between 0 and 10 the range 3 to 7 holds no point, but the line crosses it,
// so both ends are taken. In the unordered case indices 1 and 2 are inside, and their neighbours
// by index, not by X, complete the run.
INSTANTIATE_TEST_SUITE_P(
    Cases, VisibleRunTest,
    ::testing::Values(RunCase{"all inside", {0, 1, 2, 3}, 0, 3, 0, 3},
                      RunCase{"one outside each side", {0, 1, 2, 3, 4, 5}, 1.5, 3.5, 1, 4},
                      RunCase{"range between two points", {0, 10}, 3, 7, 0, 1},
                      RunCase{"all left", {0, 1, 2}, 5, 9, 0, -1},
                      RunCase{"all right", {10, 11}, 5, 9, 0, -1}, RunCase{"empty", {}, 0, 1, 0, -1},
                      RunCase{"equal X at the edge", {1, 2, 2, 2, 3}, 2, 2, 0, 4},
                      RunCase{"order broken by set-X", {5, 0, 1, 9}, 0, 2, 0, 3}));

} // namespace
