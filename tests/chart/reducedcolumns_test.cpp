// The reduced columns a chart keeps from one drawing of a line series to the next, against columns
// reduced anew: after each kind of change the kept ones give the same polyline and the same memo,
// and they are built again column by column only where set-Y is all that changed; after a change
// of range or plot they take the columns whose points stay together and build the rest. Also the
// series' record of its set-Y calls that this rests on.
#include "chart/lineseries.h"
#include "chart/reducedcolumns.h"
#include "chart/seriespainter.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// In the expected replay an empty list and nullopt mean different things: an empty list expects
// the record to answer true and report no calls, while nullopt expects it to answer false.
struct WriteRecordCase
{
    const char* what;
    std::function<void(kp::LineSeries&)> before; // done before the version is taken
    std::function<void(kp::LineSeries&)> after;  // done after
    std::optional<std::vector<int>> replayed;    // nullopt: the record cannot tell
    friend void PrintTo(const WriteRecordCase& c, std::ostream* os) { *os << c.what; }
};

std::vector<WriteRecordCase> writeRecordCases()
{
    const auto nothing = [](kp::LineSeries&) {};
    // Makes a change of `count` set-Y calls whose index wraps at the number of points, so there
    // can be more calls than points: on ten points, 12 calls write 0 to 9, then 0 and 1.
    const auto setYs = [](int count) {
        return [count](kp::LineSeries& s) {
            for (int k = 0; k < count; ++k)
                s.setY(k % s.count(), k);
        };
    };
    // The indices expected when the record is exactly full. The modulus 10 has to equal the number
    // of points the test adds, because setYs wraps at the series' own count; with 64 calls the
    // list ends at 63 % 10 = 3.
    std::vector<int> remembered;
    for (int k = 0; k < int(kp::kRememberedYWrites); ++k)
        remembered.push_back(k % 10);
    return {
        {"nothing changed", nothing, nothing, std::vector<int>{}},
        {"set-Y three times, one point twice", nothing,
         [](kp::LineSeries& s) {
             // Calls are replayed in the order made and a repeated point is not merged, so the
             // list is 2, 7, 2 and not 2, 7.
             s.setY(2, 1);
             s.setY(7, 1);
             s.setY(2, 5);
         },
         std::vector<int>{2, 7, 2}},
        {"a title set between two set-Y", nothing,
         [](kp::LineSeries& s) {
             s.setY(1, 1);
             // The title is not part of the points, so setting it must neither break the replay
             // nor show up in it.
             s.setTitle(QStringLiteral("t"));
             s.setY(3, 1);
         },
         std::vector<int>{1, 3}},
        {"set-Y after a point was added before", [](kp::LineSeries& s) { s.addValue(4); },
         [](kp::LineSeries& s) { s.setY(10, 1); }, std::vector<int>{10}},
        {"a point added after a set-Y", nothing,
         [](kp::LineSeries& s) {
             // The set-Y on its own could be replayed, but the point added after it makes the
             // whole answer false, and the test then wants no index reported at all, not even this
             // one.
             s.setY(1, 1);
             s.addValue(4);
         },
         std::nullopt},
        {"a point inserted", nothing, [](kp::LineSeries& s) { s.addXY(4.5, 1); }, std::nullopt},
        {"set-X", nothing, [](kp::LineSeries& s) { s.setX(4, 4.25); }, std::nullopt},
        {"cleared and refilled", nothing,
         [](kp::LineSeries& s) {
             // The series ends up with ten points again, just as before, and still the record must
             // refuse: the count being equal does not show that the points are the same ones.
             s.clear();
             for (int i = 0; i < 10; ++i)
                 s.addValue(i);
         },
         std::nullopt},
        {"as many set-Y as remembered", nothing, setYs(int(kp::kRememberedYWrites)), remembered},
        {"one more than remembered", nothing, setYs(int(kp::kRememberedYWrites) + 1), std::nullopt},
    };
}

class SeriesWriteRecord : public ::testing::TestWithParam<WriteRecordCase>
{
};

TEST_P(SeriesWriteRecord, ReplaysTheSetYCallsSinceAVersionOrSaysItCannot)
{
    // The version is read between the two changes, so whatever `before` does must not affect the
    // answer. That is why a point added there still allows a replay, and why index 10, the
    // eleventh point, is valid in that case.
    const WriteRecordCase& c = GetParam();
    kp::LineSeries series;
    for (int i = 0; i < 10; ++i)
        series.addValue(i);
    c.before(series);
    const std::uint64_t version = series.pointsVersion();
    c.after(series);
    std::vector<int> replayed;
    const bool told = series.forEachYWriteSince(version, [&](int i) { replayed.push_back(i); });
    // This has to be an ASSERT: if the record answered true where nullopt is expected, going on
    // would dereference an empty optional below.
    ASSERT_EQ(told, c.replayed.has_value()) << c.what;
    if (told)
        EXPECT_EQ(replayed, *c.replayed) << c.what;
    else
        EXPECT_TRUE(replayed.empty()) << c.what << ": nothing is replayed when the record cannot tell";
    // One above the current version stands for a version from elsewhere. It must be refused
    // instead of being taken as "nothing written since", which would let stale columns pass as
    // current.
    EXPECT_FALSE(series.forEachYWriteSince(series.pointsVersion() + 1, [](int) {}))
        << c.what << ": a version the points never had";
}

// Cases are named by index because test names may hold only letters, digits and underscores, while
// the `what` texts contain spaces and commas. The text reaches the output through PrintTo and the
// failure messages instead.
INSTANTIATE_TEST_SUITE_P(Changes, SeriesWriteRecord, ::testing::ValuesIn(writeRecordCases()),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A noisy walk of 40,000 points with single missing values and a run of them, about 100 points
// per column of a 400-pixel plot.
struct Walk
{
    static constexpr int kCount = 40000;
    kp::LineSeries series;
    // X is the point's index, so 39,999 steps of X over the 399 pixels from 10 to 409 give about
    // 100.25 points to a pixel. The column counts and point numbers in the cases below depend on
    // these values.
    kp::AxisMapper horizontal{0, kCount - 1, 10, 409, false};
    kp::AxisMapper vertical{-150, 150, 10, 309, true};

    Walk()
    {
        // The seed is fixed, so two walks made in one run hold the same values; the test with two
        // series relies on that. The values may differ between standard libraries, as the standard
        // does not fix how normal_distribution draws them.
        std::mt19937 random(7);
        std::normal_distribution<double> step(0.0, 1.0);
        double v = 0;
        for (int i = 0; i < kCount; ++i) {
            // The walk moves on under missing points too and `v` itself stays a number, so the
            // values after a gap continue from where the walk has got to.
            v += step(random);
            // Point 0 is missing as well, since 0 % 997 is 0. The run from 20000 to 20349 is 350
            // points long, over three columns' worth, so some columns hold nothing but missing
            // values.
            const bool missing = i % 997 == 0 || (i >= 20000 && i < 20350);
            series.addValue(missing ? kNaN : v + 2 * step(random));
        }
    }
};

// The column of the kept columns that holds point i.
const kp::ReducedColumns::Column& columnOf(const kp::ReducedColumns& kept, int i)
{
    // Searches from the first column on; `end` is exclusive, so a point on a boundary belongs to
    // the later column. The reference points into the kept columns: copy the column if a drawing
    // comes before its last use.
    for (const kp::ReducedColumns::Column& c : kept.columns()) {
        if (i >= c.first && i < c.end)
            return c;
    }
    // A point outside the drawn range ends here, and the exception fails the test case instead of
    // letting it write to a wrong point.
    throw std::logic_error("no column holds the point");
}

// Each value stands for a check on two counters of the kept columns: how often they were built
// from nothing, and how many single columns were built again.
enum class Expect {
    ColumnsBuiltAgain, // set-Y only: the columns of the written points are built again, no more
    AllBuiltAgain,     // anything else: built from nothing
    NothingBuilt,      // the columns stay; at most their rows are mapped again
};

struct KeptCase
{
    const char* what;
    // The kept columns are passed in so that a change can look up where a column begins and ends,
    // or draw in between. Such drawings do not disturb the check, as the test reads its counters
    // only after the change.
    std::function<void(Walk&, kp::ReducedColumns&)> change;
    Expect expect;
    int columns = 0; // for ColumnsBuiltAgain: how many
    friend void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.what; }
};

std::vector<KeptCase> keptCases()
{
    // The point numbers are chosen against the walk: 12345 and 5000 are not multiples of 997 and
    // hold values, while 997 * 3 = 2991 is one of the missing points and gets a value.
    return {
        {"a new highest value inside a column",
         [](Walk& w, kp::ReducedColumns&) { w.series.setY(12345, 140); }, Expect::ColumnsBuiltAgain, 1},
        {"a value goes missing", [](Walk& w, kp::ReducedColumns&) { w.series.setY(5000, kNaN); },
         Expect::ColumnsBuiltAgain, 1},
        {"a missing value comes back", [](Walk& w, kp::ReducedColumns&) { w.series.setY(997 * 3, 0.5); },
         Expect::ColumnsBuiltAgain, 1},
        {"the first and the last point of one column",
         [](Walk& w, kp::ReducedColumns& kept) {
             // The first and the last point are the ones whose loss or change a summary by lowest
             // and highest alone could miss. Both lie in one column, so two writes must cost one
             // column.
             const kp::ReducedColumns::Column& c = columnOf(kept, 30000);
             w.series.setY(c.first, -120);
             w.series.setY(c.end - 1, 120);
         },
         Expect::ColumnsBuiltAgain, 1},
        {"points on both sides of a column boundary",
         [](Walk& w, kp::ReducedColumns& kept) {
             // `c.end` is already the first point of the next column, so these two neighbouring
             // points must cause two columns to be built again.
             const kp::ReducedColumns::Column& c = columnOf(kept, 8000);
             w.series.setY(c.end - 1, 100);
             w.series.setY(c.end, -100);
         },
         Expect::ColumnsBuiltAgain, 2},
        {"a run of missing values inside one column",
         [](Walk& w, kp::ReducedColumns& kept) {
             const kp::ReducedColumns::Column c = columnOf(kept, 15000);
             // A column has about 100 points, more than the series remembers, so the loop stops at
             // the limit. One write more and the record could not tell, and everything would be
             // built again instead of one column.
             for (int i = c.first; i < c.end && i < c.first + int(kp::kRememberedYWrites); ++i)
                 w.series.setY(i, kNaN);
         },
         Expect::ColumnsBuiltAgain, 1},
        {"an infinite value and a negative infinite one",
         [](Walk& w, kp::ReducedColumns&) {
             // The two points are thousands apart and so in different columns, hence two columns.
             // Infinities of both signs are used because each could upset a lowest or highest
             // value in its own way.
             w.series.setY(25000, kInf);
             w.series.setY(33333, -kInf);
         },
         Expect::ColumnsBuiltAgain, 2},
        {"the same point written twice",
         [](Walk& w, kp::ReducedColumns&) {
             // The record replays point 100 twice, yet its column must be counted and built once,
             // with the second value.
             w.series.setY(100, 50);
             w.series.setY(100, -50);
         },
         Expect::ColumnsBuiltAgain, 1},
        {"set-Y while the vertical range is not finite (nothing is reduced then), then back",
         [](Walk& w, kp::ReducedColumns& kept) {
             // Only a copy gets the infinite maximum; `w.vertical` stays finite for the drawing
             // that the test compares afterwards.
             kp::AxisMapper unbounded = w.vertical;
             unbounded.maximum = kInf;
             w.series.setY(9000, 130);
             // The write to 9000 falls before a drawing that reduces nothing. It must not be
             // forgotten there: the next drawing has to show it together with 9001, which lies in
             // the same column, hence one column.
             kp::lineSeriesPolyline(w.series, w.horizontal, unbounded, nullptr, &kept);
             w.series.setY(9001, -130);
         },
         Expect::ColumnsBuiltAgain, 1},
        {"set-Y on the last point and the one before, when the last X is infinite",
         [](Walk& w, kp::ReducedColumns& kept) {
             // Setting an X makes the columns be built from nothing, so the change draws once
             // itself. By the time the test reads the counters only the two set-Y calls below are
             // outstanding.
             w.series.setX(Walk::kCount - 1, kInf);
             // Ends the range at 39998, the last finite X, so that the mapping does not have to
             // work with an infinite maximum.
             w.horizontal.maximum = Walk::kCount - 2;
             kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical, nullptr, &kept);
             w.series.setY(Walk::kCount - 1, 140);
             w.series.setY(Walk::kCount - 2, -140);
         },
         Expect::ColumnsBuiltAgain, 1},
        {"a column's vertices change in number twice, then another column's",
         [](Walk& w, kp::ReducedColumns& kept) {
             // Copied, not referenced, because two drawings follow before the last use of
             // `c.first` and may change the columns it came from.
             const kp::ReducedColumns::Column c = columnOf(kept, 6000);
             w.series.setY(c.first + 3, kNaN); // a gap: more vertices
             kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical, nullptr, &kept);
             w.series.setY(c.first + 3, 1.0); // none again: fewer
             kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical, nullptr, &kept);
             // When a column grows or shrinks, the vertices of the columns behind it have to move.
             // A write to a far later column shows whether they are still found in the right place
             // after both changes.
             w.series.setY(36000, kNaN);
         },
         Expect::ColumnsBuiltAgain, 1},
        {"more set-Y than the series remembers",
         [](Walk& w, kp::ReducedColumns&) {
             // The `<=` gives one call more than is remembered. With 64 remembered the last index
             // is 1000 + 300 * 64 = 20200, still inside the walk.
             for (int k = 0; k <= int(kp::kRememberedYWrites); ++k)
                 w.series.setY(1000 + 300 * k, 10);
         },
         Expect::AllBuiltAgain},
        {"a point added", [](Walk& w, kp::ReducedColumns&) { w.series.addValue(3); }, Expect::AllBuiltAgain},
        {"an X set", [](Walk& w, kp::ReducedColumns&) { w.series.setX(20, 20.5); }, Expect::AllBuiltAgain},
        {"another vertical range", [](Walk& w, kp::ReducedColumns&) { w.vertical.maximum = 90; },
         Expect::NothingBuilt},
        {"another horizontal range", [](Walk& w, kp::ReducedColumns&) { w.horizontal.minimum = 500; },
         Expect::AllBuiltAgain},
    };
}

class KeptColumns : public ::testing::TestWithParam<KeptCase>
{
};

TEST_P(KeptColumns, DrawTheSameAsColumnsReducedAnew)
{
    const KeptCase& c = GetParam();
    Walk w;
    kp::ReducedColumns kept;
    kp::ColumnMemo keptMemo;
    kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical, &keptMemo, &kept);
    ASSERT_EQ(kept.builds(), 1);
    // Makes sure the walk really is reduced to nearly one column per pixel; with few columns the
    // comparisons below would prove little.
    ASSERT_GT(kept.columns().size(), 390u);

    c.change(w, kept);
    // Read after the change and not before it, since some changes draw by themselves and would
    // otherwise be counted.
    const int builds = kept.builds();
    const int rebuilt = kept.columnsRebuilt();
    const kp::SeriesPolyline got =
        kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical, &keptMemo, &kept);
    kp::ColumnMemo memo;
    // The reference drawing gets no kept columns, so it is reduced from the series alone.
    const kp::SeriesPolyline want = kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical, &memo);

    switch (c.expect) {
    case Expect::ColumnsBuiltAgain:
        EXPECT_EQ(kept.builds(), builds) << c.what;
        EXPECT_EQ(kept.columnsRebuilt() - rebuilt, c.columns) << c.what;
        break;
    case Expect::AllBuiltAgain:
        EXPECT_EQ(kept.builds(), builds + 1) << c.what;
        break;
    case Expect::NothingBuilt:
        EXPECT_EQ(kept.builds(), builds) << c.what;
        EXPECT_EQ(kept.columnsRebuilt(), rebuilt) << c.what;
        break;
    }
    EXPECT_EQ(got.points, want.points) << c.what;
    EXPECT_EQ(got.starts, want.starts) << c.what;
    // The memo was filled by the first drawing already. It must now match the present version and
    // ranges, or the equal contents checked below could not be used for the next drawing.
    EXPECT_TRUE(keptMemo.matches(w.series, w.series.pointsVersion(), w.horizontal, w.vertical)) << c.what;
    EXPECT_EQ(keptMemo.firstColumn, memo.firstColumn) << c.what;
    EXPECT_EQ(keptMemo.starts, memo.starts) << c.what;
    EXPECT_EQ(keptMemo.rowLow, memo.rowLow) << c.what;
    EXPECT_EQ(keptMemo.rowHigh, memo.rowHigh) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptColumns, ::testing::ValuesIn(keptCases()),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A change of the horizontal range or the plot, how many columns the kept ones must take from
// before as they were (at least `takenAtLeast`, at most `takenAtMost`), and how many at least
// they must work out from a previous column a few points off.
struct RangeCase
{
    const char* what;
    // Writes made here are not limited by what the series remembers, as there are no kept columns
    // yet that would have to follow them.
    std::function<void(Walk&)> setUp; // before the first drawing, when given
    std::function<void(Walk&)> change;
    // Both bounds matter: the lower one shows that work is saved, the upper one that columns whose
    // points have changed are not taken. 0 and 0 demands that nothing is taken.
    int takenAtLeast;
    int takenAtMost;
    int slidAtLeast = 0;
    int edgesAtLeast = 0; // columns whose end was found among the values kept around a previous end
    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.what; }
};

// The horizontal range moved by `points` (X is the index): every column's points move by as many.
std::function<void(Walk&)> scrollByPoints(double points)
{
    return [points](Walk& w) {
        w.horizontal.minimum += points;
        w.horizontal.maximum += points;
    };
}

// The horizontal range moved by `pixels` (a fraction moves every column's boundary).
std::function<void(Walk&)> scrollBy(double pixels)
{
    return [pixels](Walk& w) {
        // Turns pixels into units of X. With a length of 399 pixels, 7 pixels are 7 * 39999 / 399,
        // or about 702. The shift is worked out before either end moves, because moving one end
        // first would change the width it depends on.
        const double shift = pixels * (w.horizontal.maximum - w.horizontal.minimum) / w.horizontal.length();
        w.horizontal.minimum += shift;
        w.horizontal.maximum += shift;
    };
}

std::vector<RangeCase> rangeCases()
{
    // Joins two changes into one, run in the given order with no drawing between them, so the kept
    // columns meet both at once.
    const auto then = [](std::function<void(Walk&)> a, std::function<void(Walk&)> b) {
        return [a, b](Walk& w) {
            a(w);
            b(w);
        };
    };
    const auto sparse = [](Walk& w) {
        // 300 points over the 400 columns: a point a column or none.
        w.series.clear();
        // Every seventh point from 3 on is missing; the others jump about between 0 and 100. With
        // 299 steps of X over 399 pixels, neighbours are about 1.3 pixels apart and so do not
        // share a column.
        for (int i = 0; i < 300; ++i)
            w.series.addValue(i % 7 == 3 ? kNaN : (i * 37) % 101);
        w.horizontal.maximum = 299;
    };
    // An empty function means that nothing is set up: the tests check it before calling, and the
    // walk stays as constructed.
    const std::function<void(Walk&)> dense;
    // The bounds follow from the number of columns still in view. Of about 400, a scroll by 7
    // pixels leaves about 393, so at least 380 are asked for; a scroll by 150 leaves about 250, so
    // between 240 and 260. Where the boundaries fall between other points, next to none may be
    // taken.
    return {
        {"scrolled right by 7 pixels", dense, scrollBy(7), 380, 400},
        {"scrolled left by 12 pixels", dense, scrollBy(-12), 375, 400},
        {"scrolled by 7 pixels, the vertical range changed too", dense,
         then(scrollBy(7), [](Walk& w) { w.vertical.minimum = -40; }), 380, 400},
        {"scrolled by a third of a pixel: every boundary moves", dense, scrollBy(1.0 / 3), 0, 5},
        {"scrolled past the last point", dense, scrollBy(150), 240, 260},
        {"zoomed into the middle", dense,
         [](Walk& w) {
             // Half the range over the same pixels leaves about 50 points to a column instead of
             // 100, so hardly any column keeps its set of points.
             w.horizontal.minimum = 10000;
             w.horizontal.maximum = 30000;
         },
         0, 5},
        {"the plot three pixels wider", dense, [](Walk& w) { w.horizontal.endPixel += 3; }, 0, 5},
        {"the plot moved right by two pixels", dense,
         [](Walk& w) {
             // Both ends move by the same amount, so the same points stay together and only the
             // pixel of each column changes.
             w.horizontal.startPixel += 2;
             w.horizontal.endPixel += 2;
         },
         395, 402},
        {"a value set in a column, a missing one come back, then scrolled", dense,
         then(
             [](Walk& w) {
                 w.series.setY(12345, 140);
                 w.series.setY(997 * 3, 0.5);
             },
             scrollBy(5)),
         380, 398},
        {"a point added, then scrolled", dense, then([](Walk& w) { w.series.addValue(3); }, scrollBy(5)), 0, 0},
        {"an X set, then scrolled", dense, then([](Walk& w) { w.series.setX(20, 20.5); }, scrollBy(5)), 0, 0},
        {"a point a column, scrolled by two and a half pixels: each column at another pixel", sparse,
         scrollBy(2.5), 290, 300},
        {"scrolled by one point: each column gains one and leaves one", dense, scrollByPoints(1), 0, 5, 300, 350},
        {"scrolled back by three points", dense, scrollByPoints(-3), 0, 5, 280, 350},
        {"scrolled by 40 points: more than a column may slide by", dense, scrollByPoints(40), 0, 5, 0},
        {"values in thirds, scrolled by one point: a point left is often a column's highest or lowest",
         [](Walk& w) {
             // Rounding to thirds produces many equal values: 10 becomes 7.5, rounds to 8 and ends
             // as about 2.67. A point leaving a column is then often equal to its extreme, and the
             // extreme cannot simply be kept. Missing values stay missing.
             for (int i = 0; i < w.series.count(); ++i)
                 w.series.setY(i, std::round(w.series.y(i) / 4 * 3) / 3);
         },
         scrollByPoints(1), 0, 5, 0},
        {"a column's highest value set lower, then scrolled by one point",
         [](Walk& w) { w.series.setY(7500, 500); }, // a column without NaN
         then([](Walk& w) { w.series.setY(7500, 0); }, scrollByPoints(1)), 0, 5, 300},
        {"a column's highest value, among the points it leaves, set lower, then scrolled by two points",
         [](Walk& w) { w.series.setY(7470, 500); }, // the second point of the column [7469, 7569)
         then([](Walk& w) { w.series.setY(7470, 50); }, scrollByPoints(2)), 0, 5, 300},
        {"infinities inside columns, scrolled by one point",
         [](Walk& w) {
             // The step 1001 is odd, so the index alternates between even and odd and the
             // infinities alternate in sign: 150 gets the negative one, 1151 the positive one.
             for (int i = 150; i < Walk::kCount; i += 1001)
                 w.series.setY(i, i % 2 ? kInf : -kInf);
         },
         scrollByPoints(2), 0, 5, 300},
    };
}

class KeptColumnsAfterARangeChange : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(KeptColumnsAfterARangeChange, DrawTheSameAsColumnsReducedAnew)
{
    const RangeCase& c = GetParam();
    Walk w;
    if (c.setUp)
        c.setUp(w);
    // Taken after the set-up, which may itself change the range, and kept for the way back at the
    // end.
    const kp::AxisMapper original = w.horizontal;
    kp::ReducedColumns kept;
    kp::ColumnMemo keptMemo;
    kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical, &keptMemo, &kept);
    const int taken = kept.columnsTaken();
    const int slid = kept.columnsSlid();
    const int edges = kept.endsFromEdges();
    c.change(w);
    const kp::SeriesPolyline got =
        kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical, &keptMemo, &kept);
    kp::ColumnMemo memo;
    const kp::SeriesPolyline want = kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical, &memo);

    // A change of range counts as a build even when most columns are taken over, so there are two:
    // the first drawing and this one. What was saved shows only in the counters below.
    EXPECT_EQ(kept.builds(), 2) << c.what;
    EXPECT_GE(kept.columnsTaken() - taken, c.takenAtLeast) << c.what;
    EXPECT_LE(kept.columnsTaken() - taken, c.takenAtMost) << c.what;
    EXPECT_GE(kept.columnsSlid() - slid, c.slidAtLeast) << c.what;
    EXPECT_GE(kept.endsFromEdges() - edges, c.edgesAtLeast) << c.what;
    EXPECT_EQ(got.points, want.points) << c.what;
    EXPECT_EQ(got.starts, want.starts) << c.what;
    EXPECT_EQ(keptMemo.starts, memo.starts) << c.what;
    EXPECT_EQ(keptMemo.rowLow, memo.rowLow) << c.what;
    EXPECT_EQ(keptMemo.rowHigh, memo.rowHigh) << c.what;

    // And back again: the columns of the first drawing, taken from the second where they can be.
    EXPECT_EQ(kp::lineSeriesPolyline(w.series, original, w.vertical, nullptr, &kept).points,
              kp::lineSeriesPolyline(w.series, original, w.vertical).points)
        << c.what << ", back";
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptColumnsAfterARangeChange, ::testing::ValuesIn(rangeCases()),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The ends of the columns of a walk drawn anew, each the first point of the next column.
std::vector<int> columnEnds(const Walk& w)
{
    // Draws into columns of its own, so looking up the ends neither updates the kept columns under
    // test nor moves their counters.
    kp::ReducedColumns fresh;
    kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical, nullptr, &fresh);
    std::vector<int> ends;
    for (const kp::ReducedColumns::Column& c : fresh.columns())
        ends.push_back(c.end);
    return ends;
}

// The values of the points just before and at every `every`-th column end set by `value(i, k)`
// (k counting the points set): missing values, infinities or new extremes where the kept values
// around the ends are read. A series remembers 64 set-Y calls: more between two drawings build the
// columns anew.
std::function<void(Walk&)> setAroundEnds(int every, std::function<double(int, int)> value)
{
    return [every, value](Walk& w) {
        // The ends are found when the step runs, for the range the walk has by then, and before
        // the first write.
        const std::vector<int> ends = columnEnds(w);
        int k = 0;
        // The last column is left out because its end may be one past the last point, where there
        // is nothing to set. With `every` at 50 and about 400 columns this gives 8 ends and 16
        // writes, well within what is remembered; small steps belong in a set-up.
        for (std::size_t c = 0; c + 1 < ends.size(); c += std::size_t(every)) {
            for (const int i : {ends[c] - 1, ends[c]})
                w.series.setY(i, value(i, k++));
        }
    };
}

// Several drawings one after the other, each after a change: every one must draw as columns
// reduced anew, over all of them at least `edgesAtLeast` column ends must come from the values
// kept around the ends before, and the columns of the range before last must have been taken back
// whole `takenBack` times (a step back to it with nothing changed since).
struct StepsCase
{
    const char* what;
    std::function<void(Walk&)> setUp; // before the first drawing, when given
    std::vector<std::function<void(Walk&)>> steps;
    int edgesAtLeast;
    // Compared for equality, unlike the ends above, so a case also fails if columns are taken back
    // where they should not be.
    int takenBack = 0;
    friend void PrintTo(const StepsCase& c, std::ostream* os) { *os << c.what; }
};

std::vector<StepsCase> stepsCases()
{
    const auto repeat = [](int times, std::vector<std::function<void(Walk&)>> steps) {
        std::vector<std::function<void(Walk&)>> all;
        for (int t = 0; t < times; ++t)
            all.insert(all.end(), steps.begin(), steps.end());
        return all;
    };
    const auto setY = [](int i, double value) { return [i, value](Walk& w) { w.series.setY(i, value); }; };
    // Finds the point when the step runs, not when the case is made, since each scroll moves the
    // column ends to other points.
    const auto lastOfColumn = [](int c) { return [c](const Walk& w) { return columnEnds(w)[std::size_t(c)] - 1; }; };
    const std::function<void(Walk&)> dense;
    // The count taken back follows from the steps. Four times to and fro is eight drawings; the
    // first reaches a new range and the other seven each return to the range before last, giving
    // 7. Three on and three back gives 1, as only the first step back returns to the range before
    // last. A value set in between rules it out.
    return {
        {"to and fro by one point, four times: back and forth again take the columns back", dense,
         repeat(4, {scrollByPoints(1), scrollByPoints(-1)}), 350, 7},
        {"to and fro by one point with a value set between: nothing is taken back", dense,
         repeat(3, {scrollByPoints(1), setY(20000, 150), scrollByPoints(-1), setY(20001, -150)}), 350, 0},
        {"on by one point twelve times: the kept values move along", dense, repeat(12, {scrollByPoints(1)}),
         12 * 350},
        {"on by one point three times, then back three: after the step that takes the columns back, the "
         "values kept around their ends serve the next",
         dense,
         {scrollByPoints(1), scrollByPoints(1), scrollByPoints(1), scrollByPoints(-1), scrollByPoints(-1),
          scrollByPoints(-1)},
         5 * 350, 1},
        {"on by two points, three, then back by five and by nine", dense,
         {scrollByPoints(2), scrollByPoints(3), scrollByPoints(-5), scrollByPoints(-9), scrollByPoints(1)}, 2 * 350},
        {"to and fro by a third of a pixel", dense, repeat(3, {scrollBy(1.0 / 3), scrollBy(-1.0 / 3)}), 0, 5},
        {"by three pixels, then by one point and back", dense, {scrollBy(3), scrollByPoints(1), scrollByPoints(-1)},
         350, 1},
        {"missing values at and before column ends, to and fro by one point",
         setAroundEnds(3, [](int, int) { return kNaN; }), repeat(3, {scrollByPoints(1), scrollByPoints(-1)}), 0, 5},
        {"infinities and extremes at and before column ends, to and fro by two points",
         setAroundEnds(2, [](int i, int k) { return k % 4 == 0 ? kInf : k % 4 == 1 ? -kInf : k % 4 == 2 ? 400.0 : i % 7; }),
         repeat(3, {scrollByPoints(2), scrollByPoints(-2)}), 0, 5},
        {"the last point of a column set after a scroll, then scrolled back: its kept value is old",
         dense,
         {scrollByPoints(1), [=](Walk& w) { w.series.setY(lastOfColumn(40)(w), 140); }, scrollByPoints(-1),
          [=](Walk& w) { w.series.setY(lastOfColumn(41)(w) + 1, -140); }, scrollByPoints(1)},
         350},
        {"points at column ends set and scrolled in one change, then scrolled to and fro", dense,
         {[](Walk& w) {
              // The ends belong to the range drawn last, as the scroll comes only after the
              // writes.
              const std::vector<int> ends = columnEnds(w);
              for (const std::size_t c : {60, 140, 220, 300}) {
                  w.series.setY(ends[c] - 1, -140);
                  w.series.setY(ends[c], 140);
              }
              // Scrolls within the same step, so eight writes and a move reach the kept columns
              // together. The first step back then finds other points than the first drawing had
              // and takes nothing back; the two steps after it do, which gives 2.
              scrollByPoints(1)(w);
          },
          scrollByPoints(-1), scrollByPoints(1), scrollByPoints(-1)},
         350, 2},
        {"values set around the ends while the range stays, then scrolled by one point",
         dense,
         {scrollByPoints(1), setAroundEnds(50, [](int i, int) { return i % 2 ? 130.0 : -130.0; }),
          scrollByPoints(-1), setY(25000, kNaN), scrollByPoints(1)},
         350},
    };
}

class KeptColumnsThroughSteps : public ::testing::TestWithParam<StepsCase>
{
};

TEST_P(KeptColumnsThroughSteps, EachDrawsTheSameAsColumnsReducedAnew)
{
    const StepsCase& c = GetParam();
    Walk w;
    if (c.setUp)
        c.setUp(w);
    // One set of kept columns and one memo live through all the steps, so an error left behind by
    // one step can show in a later one.
    kp::ReducedColumns kept;
    kp::ColumnMemo keptMemo;
    kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical, &keptMemo, &kept);
    for (std::size_t s = 0; s < c.steps.size(); ++s) {
        c.steps[s](w);
        const kp::SeriesPolyline got =
            kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical, &keptMemo, &kept);
        kp::ColumnMemo memo;
        const kp::SeriesPolyline want = kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical, &memo);
        // ASSERT stops at the first step that differs, since later steps build on the same kept
        // columns and would only repeat the failure.
        ASSERT_EQ(got.points, want.points) << c.what << ", step " << s;
        ASSERT_EQ(got.starts, want.starts) << c.what << ", step " << s;
        ASSERT_EQ(keptMemo.starts, memo.starts) << c.what << ", step " << s;
        ASSERT_EQ(keptMemo.rowLow, memo.rowLow) << c.what << ", step " << s;
        ASSERT_EQ(keptMemo.rowHigh, memo.rowHigh) << c.what << ", step " << s;
    }
    EXPECT_GE(kept.endsFromEdges(), c.edgesAtLeast) << c.what;
    EXPECT_EQ(kept.columnsTakenBack(), c.takenBack) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptColumnsThroughSteps, ::testing::ValuesIn(stepsCases()),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A line of one value (a reference line) is reduced without a query: the same polyline as the
// same line with one other value just past the drawn run, which the pyramid serves.
TEST(ReducedColumns, AFlatLineDrawsAsThroughThePyramid)
{
    constexpr int kCount = 50000;
    // The range ends at X 49990 while the points go on to 49999, so the last point can differ
    // without being drawn.
    const kp::AxisMapper horizontal{0, kCount - 10, 10, 409, false};
    const kp::AxisMapper vertical{0, 10, 10, 309, true};
    struct Flat
    {
        const char* what;
        std::function<double(int)> value;
    };
    const std::vector<Flat> flats = {
        {"no gaps", [](int) { return 3.0; }},
        {"single gaps and a run", [](int i) { return i % 997 == 5 || (i > 20000 && i < 20300) ? kNaN : 3.0; }},
        {"an infinity", [](int i) { return i == 777 ? kInf : 3.0; }},
    };
    for (const Flat& f : flats) {
        kp::LineSeries flat;
        kp::LineSeries other;
        for (int i = 0; i < kCount; ++i) {
            flat.addValue(f.value(i));
            // The single 4.0 keeps the second series from being a line of one value, and so off
            // the short way, without changing anything in view.
            other.addValue(i == kCount - 1 ? 4.0 : f.value(i));
        }
        const kp::SeriesPolyline got = kp::lineSeriesPolyline(flat, horizontal, vertical);
        const kp::SeriesPolyline want = kp::lineSeriesPolyline(other, horizontal, vertical);
        // Guards against two empty or nearly empty polylines passing as equal.
        EXPECT_GT(got.points.size(), 1000) << f.what;
        EXPECT_EQ(got.points, want.points) << f.what;
        EXPECT_EQ(got.starts, want.starts) << f.what;
    }
}

TEST(KeptColumns, SetYOutsideTheDrawnRunBuildsNothing)
{
    Walk w;
    // Only the points from 10000 to 12000 are in view; the writes below, to 100 and to 30000, lie
    // on either side of them.
    w.horizontal.minimum = 10000;
    w.horizontal.maximum = 12000;
    kp::ReducedColumns kept;
    kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical, nullptr, &kept);
    w.series.setY(100, 5);
    w.series.setY(30000, kNaN);
    const kp::SeriesPolyline got = kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical, nullptr, &kept);
    // The version has moved on by two writes, yet neither belongs to a kept column, so both
    // counters must stay as the first drawing left them.
    EXPECT_EQ(kept.builds(), 1);
    EXPECT_EQ(kept.columnsRebuilt(), 0);
    EXPECT_EQ(got.points, kp::lineSeriesPolyline(w.series, w.horizontal, w.vertical).points);
}

TEST(KeptColumns, ColumnsOfAnotherSeriesAreNotTaken)
{
    Walk a;
    Walk b;
    // Each series gets one set-Y on the same point so that their versions agree; the version alone
    // cannot tell them apart. If the kept columns relied on it, the second drawing would show the
    // first series' value 0 at point 20 instead of 90.
    b.series.setY(20, 90); // the same points but one, and the same version
    a.series.setY(20, 0);
    ASSERT_EQ(a.series.pointsVersion(), b.series.pointsVersion());
    kp::ReducedColumns kept;
    kp::lineSeriesPolyline(a.series, a.horizontal, a.vertical, nullptr, &kept);
    const kp::SeriesPolyline got = kp::lineSeriesPolyline(b.series, b.horizontal, b.vertical, nullptr, &kept);
    EXPECT_EQ(kept.builds(), 2);
    EXPECT_EQ(got.points, kp::lineSeriesPolyline(b.series, b.horizontal, b.vertical).points);
}

} // namespace
