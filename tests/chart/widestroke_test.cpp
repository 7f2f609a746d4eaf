// Wide lines as pixel rectangles against a plain scan: the pixels a wide pen must cover are found
// by walking each segment in small steps and stamping the pen's square at the nearest pixel of
// each step. The rectangles must cover every such pixel and reach at most one pixel beyond them.
// A one-pixel line keeps its slanted segments as lines and turns its vertical ones into
// rectangles of exactly their pixels.
#include "chart/widestroke.h"

#include <QLine>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels stampedPixels(const std::vector<QPoint>& points, int width)
{
    const int before = (width - 1) / 2;
    const int after = width / 2;
    Pixels pixels;
    for (std::size_t k = 1; k < points.size(); ++k) {
        const QPoint a = points[k - 1];
        const QPoint b = points[k];
        const int steps = 64 * (std::abs(b.x() - a.x()) + std::abs(b.y() - a.y()) + 1);
        // The nearest pixel of a + (b - a) * s / steps, a half going to the larger coordinate
        // (in whole numbers, so that halves are exact).
        const auto nearest = [&](int from, int to, int s) {
            const long long twice = 2LL * from * steps + 2LL * (to - from) * s + steps;
            const long long q = 2LL * steps;
            return int(twice >= 0 ? twice / q : -((-twice + q - 1) / q));
        };
        for (int s = 0; s <= steps; ++s) {
            const int px = nearest(a.x(), b.x(), s);
            const int py = nearest(a.y(), b.y(), s);
            for (int dx = -before; dx <= after; ++dx)
                for (int dy = -before; dy <= after; ++dy)
                    pixels.insert({px + dx, py + dy});
        }
    }
    return pixels;
}

Pixels rectPixels(const std::vector<QRect>& rects)
{
    Pixels pixels;
    for (const QRect& r : rects)
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                pixels.insert({x, y});
    return pixels;
}

bool nearAny(const Pixels& pixels, std::pair<int, int> p)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (pixels.count({p.first + dx, p.second + dy}))
                return true;
    return false;
}

void expectCovers(const std::vector<QPoint>& points, int width, const char* what)
{
    std::vector<QRect> rects;
    kp::appendWideStroke(points.data(), int(points.size()), width, rects);
    const Pixels want = stampedPixels(points, width);
    const Pixels got = rectPixels(rects);
    for (const auto& p : want)
        ASSERT_TRUE(got.count(p)) << what << ", width " << width << ": pixel (" << p.first << ", " << p.second
                                  << ") of the line not covered";
    for (const auto& p : got)
        ASSERT_TRUE(nearAny(want, p)) << what << ", width " << width << ": pixel (" << p.first << ", "
                                      << p.second << ") more than one pixel off the line";
}

struct StrokeCase
{
    const char* what;
    std::vector<QPoint> points;
};

TEST(WideStroke, CoversTheLineAsAPlainScanStampsIt)
{
    const StrokeCase cases[] = {
        {"one point", {{5, 5}}},
        {"vertical, down", {{5, 2}, {5, 30}}},
        {"vertical, up", {{5, 30}, {5, 2}}},
        {"horizontal", {{2, 7}, {40, 7}}},
        {"horizontal, right to left", {{40, 7}, {2, 7}}},
        {"shallow", {{0, 0}, {37, 5}}},
        {"steep", {{0, 0}, {3, 41}}},
        {"steep, leftwards and up", {{9, 40}, {2, 1}}},
        {"one column over", {{10, 3}, {11, 30}}},
        {"reduced columns", {{10, 8}, {10, 1}, {10, 25}, {10, 12}, {11, 14}, {11, 30}, {11, 0}, {12, 6}}},
        {"turning back", {{0, 0}, {20, 10}, {5, 20}, {25, 2}}},
        {"diagonal", {{0, 0}, {17, 17}}},
    };
    for (const int width : {1, 2, 3, 4, 5})
        for (const StrokeCase& c : cases)
            expectCovers(c.points, width, c.what);

    std::mt19937 random(77);
    std::uniform_int_distribution<int> coordinate(-20, 60);
    for (int k = 0; k < 100; ++k) {
        std::vector<QPoint> points;
        const int count = std::uniform_int_distribution<int>(2, 8)(random);
        for (int i = 0; i < count; ++i)
            points.emplace_back(coordinate(random), coordinate(random));
        expectCovers(points, std::uniform_int_distribution<int>(1, 5)(random), "random polyline");
    }
}

TEST(WideStroke, AReducedColumnIsOneRectangle)
{
    // A column's first point, its lowest and highest rows and its last point: one vertical run.
    const std::vector<QPoint> column = {{10, 40}, {10, 5}, {10, 90}, {10, 60}};
    std::vector<QRect> rects;
    kp::appendWideStroke(column.data(), int(column.size()), 3, rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], QRect(QPoint(9, 4), QPoint(11, 91)));
}

TEST(OnePixelStroke, VerticalSegmentsBecomeTheirPixelsTheRestStayLines)
{
    struct Case
    {
        const char* what;
        std::vector<QPoint> points;
    };
    const std::vector<Case> cases = {
        {"a reduced column", {{10, 40}, {10, 5}, {10, 90}, {10, 60}}},
        {"two reduced columns joined by a slanted segment", {{10, 40}, {10, 5}, {10, 60}, {11, 70}, {11, 20}}},
        {"runs of one column that do not touch", {{5, 1}, {5, 3}, {6, 3}, {5, 8}, {5, 9}}},
        {"horizontal and diagonal only", {{0, 0}, {9, 0}, {20, 11}}},
        {"a single point", {{3, 3}}},
        {"a vertical segment of no length", {{4, 4}, {4, 4}}},
    };
    for (const Case& c : cases) {
        std::vector<QRect> rects;
        std::vector<QLine> lines;
        kp::appendOnePixelStroke(c.points.data(), int(c.points.size()), rects, lines);
        std::vector<QLine> slanted;
        Pixels vertical;
        for (std::size_t k = 1; k < c.points.size(); ++k) {
            const QPoint a = c.points[k - 1];
            const QPoint b = c.points[k];
            if (a.x() != b.x()) {
                slanted.emplace_back(a, b);
                continue;
            }
            for (int y = std::min(a.y(), b.y()); y <= std::max(a.y(), b.y()); ++y)
                vertical.insert({a.x(), y});
        }
        EXPECT_EQ(lines, slanted) << c.what;
        EXPECT_EQ(rectPixels(rects), vertical) << c.what;
        for (const QRect& r : rects)
            EXPECT_EQ(r.width(), 1) << c.what;
    }
    // Rows of one column that touch are one rectangle.
    std::vector<QRect> rects;
    std::vector<QLine> lines;
    const std::vector<QPoint> column = {{10, 40}, {10, 5}, {10, 90}, {10, 60}};
    kp::appendOnePixelStroke(column.data(), int(column.size()), rects, lines);
    EXPECT_EQ(rects, std::vector<QRect>{QRect(QPoint(10, 5), QPoint(10, 90))});
}

} // namespace
