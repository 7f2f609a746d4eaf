// What the reduced drawing of a line series found per pixel column, kept on the series for the
// hit tests at the same mapping: for each column, the first point at or right of it, and the rows
// spanned by the column's points after its first. A hit test then reads its candidates instead of
// searching for them, and skips a column's points when the pointer's row lies outside them.
#pragma once

#include "chart/axismapper.h"

#include <cstdint>
#include <vector>

namespace kp {

struct ColumnMemo
{
    std::uint64_t pointsVersion = ~std::uint64_t(0);
    AxisMapper horizontal;
    AxisMapper vertical;
    int firstColumn = 0;
    // starts[c - firstColumn]: the first index of the pixel-ordered run whose pixel is at least c
    // (the run's end when none), for c from firstColumn to lastColumn() + 1.
    std::vector<int> starts;
    // rowLow/rowHigh[c - firstColumn]: the smallest and largest row of the points after the first
    // in column c (low > high when there are none).
    std::vector<int> rowLow;
    std::vector<int> rowHigh;

    int lastColumn() const { return firstColumn + int(rowLow.size()) - 1; }
    bool covers(int column) const { return column >= firstColumn && column <= lastColumn(); }
    bool matches(std::uint64_t version, const AxisMapper& h, const AxisMapper& v) const
    {
        return pointsVersion == version && horizontal == h && vertical == v;
    }
};

} // namespace kp
