// Sums of an array's finite values and how many there are, for any index range in O(kSumBlock):
// a running total at the end of every complete block of kSumBlock values, and the values of the
// partial blocks at a range's ends read one by one. NaNs (missing values) and infinities are left
// out. Built lazily on the first query (O(n), once per set of values), grown as values are
// appended, and patched when one value is overwritten (that block's total, then the running
// totals after it, a value per block, on the next query). The mean of a pixel column's values
// costs two lookups, so a drawing of column means costs the plot's width, not the point count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kp {

// Values per block; a block's total and running totals take 24 / kSumBlock bytes a value.
constexpr std::size_t kSumBlock = 32;

// The sum of a set of values and their number.
struct ValueSum
{
    double sum = 0.0;
    std::int64_t count = 0;
};

class PrefixSums
{
public:
    // Every call is given the array the sums describe; its owner keeps the array and tells of each
    // change.

    // values[index] was overwritten.
    void overwritten(const std::vector<double>& values, std::size_t index);
    // Every value from `index` on may have changed (values were inserted or removed there).
    void invalidateFrom(std::size_t index);
    void clear();

    // The finite values of values[first, end): their sum and number.
    ValueSum sum(const std::vector<double>& values, std::size_t first, std::size_t end) const;

    // The memory it holds, in bytes (for benchmarks).
    std::size_t bytes() const;

private:
    // Completes the block totals and the running totals up to the last complete block.
    void grow(const std::vector<double>& values) const;
    // The running total of the finite values before `index`.
    ValueSum before(const std::vector<double>& values, std::size_t index) const;

    // blocks_[b]: the finite values of block b; running_[b]: those of blocks [0, b), valid for
    // b < runningValid_ (running_ has one entry more than blocks_). Grown by queries, hence mutable.
    mutable std::vector<ValueSum> blocks_;
    mutable std::vector<ValueSum> running_;
    mutable std::size_t runningValid_ = 0;
};

} // namespace kp
