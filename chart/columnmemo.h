// What the reduced drawing of a line series found per pixel column: for each column, the first
// point at or right of it, and the rows spanned by the column's drawn points after its first. The
// chart keeps one per line series and hands it to the hit test, which then reads its candidates
// instead of searching for them and skips a column whose rows do not reach the pointer's. It is
// only an accelerator: it is used only while it matches the series, its points and both mappers,
// and the hit test gives the same result without it.
#pragma once

#include "chart/axismapper.h"

#include <cstdint>
#include <vector>

namespace kp {

class Series;

struct ColumnMemo
{
    const Series* series = nullptr;
    std::uint64_t pointsVersion = ~std::uint64_t(0);
    AxisMapper horizontal;
    AxisMapper vertical;
    int firstColumn = 0;
    // starts[c - firstColumn]: the first index of the pixel-ordered run whose pixel is at least c
    // (the run's end when none), for c from firstColumn to lastColumn() + 1.
    std::vector<int> starts;
    // rowLow/rowHigh[c - firstColumn]: the smallest and largest row of the points after the first
    // in column c, NaN points left out (low > high when there are none).
    std::vector<int> rowLow;
    std::vector<int> rowHigh;

    // The memory it holds, in bytes (for benchmarks).
    std::size_t bytes() const { return (starts.capacity() + rowLow.capacity() + rowHigh.capacity()) * sizeof(int); }
    int lastColumn() const { return firstColumn + int(rowLow.size()) - 1; }
    bool covers(int column) const { return column >= firstColumn && column <= lastColumn(); }
    bool matches(const Series& s, std::uint64_t version, const AxisMapper& h, const AxisMapper& v) const
    {
        return series == &s && pointsVersion == version && horizontal == h && vertical == v;
    }
};

} // namespace kp
