// The bisection lookups against the scans they stand for: the first point at or after an X, the
// visible run and both hit tests, over a table of series (runs of equal X, a single point, none,
// order broken by set-X, NaN and infinite X) and queries below, at, between and above the points;
// then the hit tests at every pixel around dense random series.
#include "chart/hittest.h"
#include "chart/lineseries.h"
#include "chart/seriespainter.h"
#include "chart/seriessearch.h"
#include "tests/chart/seriesmaker.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct SeriesCase
{
    const char* what;
    std::vector<double> x;
    bool ordered; // what isXOrdered() must say
    friend void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.what; }
};

std::vector<SeriesCase> seriesCases()
{
    std::vector<SeriesCase> cases = {
        {"ascending", {0, 1, 2, 3, 4}, true},
        {"runs of equal X", {0, 0, 1, 1, 1, 2, 5, 5}, true},
        {"all equal", {3, 3, 3, 3}, true},
        {"one point", {7}, true},
        {"no points", {}, true},
        {"order broken by set-X", {0, 1, 5, 2, 3}, false},
        {"a NaN X among ordered ones", {0, 1, kNaN, 3, 4}, false},
        {"a NaN X alone", {kNaN}, false},
        {"a NaN X at the end", {0, 1, 2, kNaN}, false},
        {"infinite ends", {-kInf, -kInf, 0, 1, 2, kInf}, true},
    };
    // Longer than two pyramid blocks, with runs of equal X.
    std::mt19937 random(7);
    std::vector<double> runs;
    double x = -50;
    while (runs.size() < 300) {
        const int repeat = std::uniform_int_distribution<int>(1, 6)(random);
        for (int r = 0; r < repeat; ++r)
            runs.push_back(x);
        x += std::uniform_int_distribution<int>(1, 3)(random);
    }
    cases.push_back({"300 points in runs of equal X", runs, true});
    std::vector<double> broken = runs;
    broken[150] = -1000;
    cases.push_back({"300 points, one moved far left by set-X", broken, false});
    return cases;
}

// Every X of the series, the midpoints between neighbours, values beyond both ends, and the
// special values.
std::vector<double> queriesFor(const std::vector<double>& x)
{
    std::set<double> finite;
    for (const double v : x) {
        if (std::isfinite(v))
            finite.insert(v);
    }
    std::vector<double> queries = {kNaN, kInf, -kInf, 0.0, -1e300, 1e300};
    double previous = kNaN;
    for (const double v : finite) {
        queries.push_back(v);
        queries.push_back(v - 0.25);
        queries.push_back(v + 0.25);
        if (!std::isnan(previous))
            queries.push_back((previous + v) / 2);
        previous = v;
    }
    return queries;
}

// The end of a pixel column (the first point after `from` in a later column) against a walk, from
// every column start of X layouts dense, uneven and sparse, and of a run that stops short of the
// last point, with guesses of its size that are right, near, far off or absent.
TEST(SearchAgainstScan, ColumnEndsWithAndWithoutAGuess)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto layout = [&](int count, auto next) {
        std::vector<double> x;
        double v = 0;
        for (int i = 0; i < count; ++i)
            x.push_back(v = next(v));
        return x;
    };
    struct Layout
    {
        const char* what;
        std::vector<double> x;
    };
    const std::vector<Layout> layouts = {
        {"evenly spaced, 500 a column", layout(100000, [](double v) { return v + 1; })},
        {"density changing along the run",
         layout(100000, [&](double v) { return v + (v < 30000 ? 0.2 : (v < 60000 ? 3 : 0.7)) * unit(random); })},
        {"clusters of equal X", layout(50000, [&](double v) { return unit(random) < 0.9 ? v : v + 40 * unit(random); })},
        {"sparse, a few a column", layout(600, [&](double v) { return v + unit(random); })},
        // The run ends before the last point, whose X maps to the first pixel: never looked at.
        {"before an infinite last X", layout(20001, [](double v) { return v < 20000 ? v + 1 : kInf; })},
    };
    for (const Layout& l : layouts) {
        const auto series = kptest::makeSeries<kp::LineSeries>(l.x, std::vector<double>(l.x.size(), 0.0));
        const int last = int(l.x.size()) - (std::isinf(l.x.back()) ? 2 : 1);
        const kp::AxisMapper h{l.x.front(), l.x[std::size_t(last)], 0, 199, false};
        int previous = 0;
        for (int from = 0; from <= last;) {
            int end = from + 1; // the walk
            while (end <= last && h.toPixel(l.x[std::size_t(end)]) == h.toPixel(l.x[std::size_t(from)]))
                ++end;
            for (const int expected : {0, 1, 2, previous, previous - 1, previous + 1, 2 * previous, previous / 3,
                                       end - from, end - from + 1, 1000000}) {
                ASSERT_EQ(kp::columnEnd(*series, h, from, last, expected), end)
                    << l.what << ", from " << from << ", guessed " << expected;
            }
            previous = end - from;
            from = end;
        }
    }
}

class SearchAgainstScan : public ::testing::TestWithParam<SeriesCase>
{
};

TEST_P(SearchAgainstScan, FirstAtOrAfterAndVisibleRunMatchTheScans)
{
    const SeriesCase& c = GetParam();
    const auto series = kptest::makeSeries<kp::LineSeries>(c.x, std::vector<double>(c.x.size(), 1.0));
    ASSERT_EQ(series->isXOrdered(), c.ordered) << c.what;
    const std::vector<double> queries = queriesFor(c.x);
    for (const double q : queries) {
        EXPECT_EQ(kp::firstAtOrAfter(*series, q), kp::firstAtOrAfterScan(c.x, q)) << c.what << ", x = " << q;
        for (const double upper : queries) {
            EXPECT_EQ(kp::visibleRun(*series, q, upper), kp::visibleRunScan(c.x, q, upper))
                << c.what << ", range " << q << " to " << upper;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SearchAgainstScan, ::testing::ValuesIn(seriesCases()));

TEST(SearchAgainstScan, OrderFollowsSetXBothWays)
{
    auto series = kptest::makeSeries<kp::LineSeries>({0, 1, 2, 3}, {5, 6, 7, 8});
    ASSERT_TRUE(series->isXOrdered());
    series->setX(1, kNaN);
    EXPECT_FALSE(series->isXOrdered()) << "a NaN passes every > test, yet breaks the bisection";
    EXPECT_EQ(kp::firstAtOrAfter(*series, 1.5), 2);
    series->setX(1, 1.5);
    EXPECT_TRUE(series->isXOrdered());
    EXPECT_EQ(kp::firstAtOrAfter(*series, 1.5), 1);
    series->addXY(kNaN, 0);
    EXPECT_FALSE(series->isXOrdered());
    series->clear();
    EXPECT_TRUE(series->isXOrdered());
}

// A plot 60 pixels square at (10, 10), for the given ranges.
struct Mappers
{
    const char* what;
    kp::AxisMapper horizontal;
    kp::AxisMapper vertical;
    bool showsTheLine = false; // the line must be hit somewhere
};

kp::AxisMapper horizontal(double minimum, double maximum)
{
    return {minimum, maximum, 10, 69, false};
}

kp::AxisMapper vertical(double minimum, double maximum)
{
    return {minimum, maximum, 10, 69, true};
}

struct Points
{
    std::vector<double> x;
    std::vector<double> y;
};

// An ascending X with runs of equal values and stretches where many points share a pixel column,
// and a noisy Y with a few values that are not finite.
Points densePoints(unsigned seed, int count, bool nonFinite)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Points p;
    double x = 0;
    double y = 0;
    for (int i = 0; i < count; ++i) {
        const double r = unit(random);
        x += r < 0.3 ? 0.0 : (r < 0.9 ? 0.01 : 1.5);
        y += unit(random) - 0.5 + (unit(random) < 0.02 ? 20 * (unit(random) - 0.5) : 0);
        p.x.push_back(x);
        p.y.push_back(y);
    }
    if (nonFinite) {
        p.y[std::size_t(count / 3)] = kNaN;
        p.y[std::size_t(count / 2)] = kInf;
        p.y[std::size_t(count / 2 + 40)] = -kInf;
    }
    return p;
}

// Every pixel from (5, 5) to (75, 75), or every `columnStep`-th column of them; the marker test
// too unless `linesOnly`.
void expectHitTestsMatchTheScans(const Points& p, const Mappers& m, const char* what, int columnStep = 1,
                                 bool linesOnly = false)
{
    const auto series = kptest::makeSeries<kp::LineSeries>(p.x, p.y);
    // Drawing the series leaves what it found per column in a memo, which the hit test may be
    // given; one drawn at other mappers must be ignored.
    kp::ColumnMemo memo;
    kp::lineSeriesPolyline(*series, m.horizontal, m.vertical, &memo);
    kp::AxisMapper shifted = m.horizontal;
    shifted.maximum += (shifted.maximum - shifted.minimum) / 3;
    kp::ColumnMemo stale;
    kp::lineSeriesPolyline(*series, shifted, m.vertical, &stale);
    int lineHits = 0;
    for (int px = 5; px <= 75; px += columnStep) {
        for (int py = 5; py <= 75; ++py) {
            const QPoint pointer(px, py);
            const int expected = kp::hitTestLineScan(p.x, p.y, m.horizontal, m.vertical, pointer);
            ASSERT_EQ(kp::hitTestLine(*series, m.horizontal, m.vertical, pointer), expected)
                << what << ", " << m.what << ", pointer " << px << "," << py;
            ASSERT_EQ(kp::hitTestLine(*series, m.horizontal, m.vertical, pointer, &memo), expected)
                << what << ", " << m.what << ", with the memo, pointer " << px << "," << py;
            ASSERT_EQ(kp::hitTestLine(*series, m.horizontal, m.vertical, pointer, &stale), expected)
                << what << ", " << m.what << ", with a memo of other mappers, pointer " << px << "," << py;
            lineHits += expected != -1;
            if (linesOnly)
                continue;
            for (const int size : {0, 4}) {
                ASSERT_EQ(kp::hitTestMarkers(*series, m.horizontal, m.vertical, size, pointer),
                          kp::hitTestMarkersScan(p.x, p.y, m.horizontal, m.vertical, size, pointer))
                    << what << ", " << m.what << ", size " << size << ", pointer " << px << "," << py;
            }
        }
    }
    if (m.showsTheLine) {
        EXPECT_GT(lineHits, 0) << what << ", " << m.what << ": the line passes through the plot";
    }
}

std::vector<Mappers> mappersFor(const Points& p)
{
    const double x0 = p.x.front();
    const double x1 = p.x.back();
    double y0 = kInf;
    double y1 = -kInf;
    for (const double y : p.y) {
        if (std::isfinite(y)) {
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    const double xm = (x0 + x1) / 2;
    const double ym = (y0 + y1) / 2;
    return {
        {"the whole series", horizontal(x0, x1), vertical(y0, y1), true},
        {"zoomed into the middle", horizontal(xm - (x1 - x0) / 10, xm + (x1 - x0) / 10),
         vertical(ym - (y1 - y0) / 8, ym + (y1 - y0) / 8)},
        {"a flat vertical range", horizontal(x0, x1), vertical(ym, ym)},
        {"a range beyond the points", horizontal(x1 + 1, x1 + 5), vertical(y0, y1)},
    };
}

TEST(HitTestAgainstScan, DenseRandomSeriesAtEveryPixel)
{
    for (const bool nonFinite : {false, true}) {
        const Points p = densePoints(nonFinite ? 11 : 12, 900, nonFinite);
        for (const Mappers& m : mappersFor(p))
            expectHitTestsMatchTheScans(p, m, nonFinite ? "with NaN and infinite Y" : "finite");
    }
}

TEST(HitTestAgainstScan, ManyPointsPerColumnGoThroughThePyramid)
{
    // About 600 points per pixel column: the crossing of the pointer's row is found through the
    // pyramid's blocks.
    Points p;
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 1.0);
    double y = 0;
    for (int i = 0; i < 36000; ++i) {
        y += noise(random);
        p.x.push_back(i / 600);
        p.y.push_back(y);
    }
    const std::vector<Mappers> m = mappersFor(p);
    for (std::size_t k = 0; k < 2; ++k) // the whole series, and zoomed in
        expectHitTestsMatchTheScans(p, m[k], "random walk", 4, true);
}

TEST(HitTestAgainstScan, InfiniteXAtTheEndsAndBrokenOrder)
{
    Points ends = densePoints(3, 200, false);
    ends.x.front() = -kInf;
    ends.x.back() = kInf; // drawn at the axis's first pixel: outside the pixel order
    const auto m = mappersFor(densePoints(3, 200, false));
    for (const Mappers& mapper : m)
        expectHitTestsMatchTheScans(ends, mapper, "infinite X at both ends");

    Points broken = densePoints(4, 200, false);
    std::swap(broken.x[50], broken.x[120]);
    for (const Mappers& mapper : mappersFor(densePoints(4, 200, false)))
        expectHitTestsMatchTheScans(broken, mapper, "order broken by set-X");
}

// Where the missing values (NaN Y) go in a series.
struct GapCase
{
    const char* what;
    std::function<bool(int i, int count)> missing;
};

std::vector<GapCase> gapCases()
{
    return {
        {"one NaN in the middle", [](int i, int n) { return i == n / 2; }},
        {"runs of NaN", [](int i, int) { return (i >= 100 && i < 105) || (i >= 300 && i < 360) || i % 97 == 3; }},
        {"every seventh point", [](int i, int) { return i % 7 == 0; }},
        {"every other point", [](int i, int) { return i % 2 == 1; }},
        {"NaN at both ends", [](int i, int n) { return i < 20 || i >= n - 20; }},
        {"NaN only", [](int, int) { return true; }},
    };
}

Points withGaps(Points p, const GapCase& c)
{
    const int n = int(p.y.size());
    for (int i = 0; i < n; ++i) {
        if (c.missing(i, n))
            p.y[std::size_t(i)] = kNaN;
    }
    return p;
}

TEST(HitTestAgainstScan, MissingValuesAnywhere)
{
    const Points base = densePoints(21, 900, false);
    for (const GapCase& c : gapCases()) {
        const Points p = withGaps(base, c);
        const bool anyLeft = std::any_of(p.y.begin(), p.y.end(), [](double v) { return !std::isnan(v); });
        for (Mappers m : mappersFor(base)) { // the ranges of the points before they went missing
            m.showsTheLine = m.showsTheLine && anyLeft;
            expectHitTestsMatchTheScans(p, m, c.what, 2);
        }
    }
}

TEST(HitTestAgainstScan, ScatteredMissingValuesAmongManyPointsPerColumn)
{
    // About 600 points per pixel column, 1% of them NaN, and a run of NaN across a few columns.
    Points p;
    std::mt19937 random(6);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::uniform_int_distribution<int> percent(0, 99);
    double y = 0;
    for (int i = 0; i < 36000; ++i) {
        y += noise(random);
        p.x.push_back(i / 600);
        p.y.push_back(percent(random) == 0 || (i >= 20000 && i < 21500) ? kNaN : y);
    }
    const std::vector<Mappers> m = mappersFor(p);
    for (std::size_t k = 0; k < 2; ++k) // the whole series, and zoomed in
        expectHitTestsMatchTheScans(p, m[k], "scattered NaN", 4, true);
}

} // namespace
