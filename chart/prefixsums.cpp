/*
 * Answers a long range as the difference of two totals counted from the array's start. sum() calls
 * grow and then before() twice, which relies on running_ reaching the last complete block. The
 * change calls patch or trim blocks_ and lower runningValid_, and the next grow redoes the running
 * totals from there. Appending needs no call, as grow compares block counts.
 */
#include "chart/prefixsums.h"

#include <algorithm>
#include <cmath>

namespace kp {
namespace {

ValueSum sumOf(const double* values, std::size_t count)
{
    ValueSum s;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = values[i];
        if (std::isfinite(v)) {
            s.sum += v;
            ++s.count;
        }
    }
    return s;
}

} // namespace

void PrefixSums::grow(const std::vector<double>& values) const
{
    const std::size_t complete = values.size() / kSumBlock;
    for (std::size_t b = blocks_.size(); b < complete; ++b)
        blocks_.push_back(sumOf(values.data() + b * kSumBlock, kSumBlock));
    if (running_.empty()) {
        // The total before block 0 is zero, and each later entry builds on the one before it.
        running_.push_back(ValueSum());
        runningValid_ = 1;
    }
    running_.resize(complete + 1);
    for (std::size_t b = std::max<std::size_t>(runningValid_, 1); b <= complete; ++b) {
        running_[b].sum = running_[b - 1].sum + blocks_[b - 1].sum;
        running_[b].count = running_[b - 1].count + blocks_[b - 1].count;
    }
    runningValid_ = complete + 1;
}

void PrefixSums::overwritten(const std::vector<double>& values, std::size_t index)
{
    const std::size_t block = index / kSumBlock;
    if (block >= blocks_.size())
        return;
    blocks_[block] = sumOf(values.data() + block * kSumBlock, kSumBlock);
    // running_[b] leaves out block b itself, so the entry at `block` still stands: overwriting
    // index 100, in block 3, keeps totals 0 to 3 and has running_[4] onwards redone.
    runningValid_ = std::min(runningValid_, block + 1);
}

void PrefixSums::invalidateFrom(std::size_t index)
{
    const std::size_t block = index / kSumBlock;
    if (block < blocks_.size())
        blocks_.resize(block);
    runningValid_ = std::min(runningValid_, block + 1);
}

void PrefixSums::clear()
{
    blocks_.clear();
    running_.clear();
    runningValid_ = 0;
}

ValueSum PrefixSums::before(const std::vector<double>& values, std::size_t index) const
{
    const std::size_t block = index / kSumBlock;
    ValueSum s = running_[block];
    // For index 100 this adds values 96 to 99 to running_[3]; at a block's start it adds nothing.
    const ValueSum rest = sumOf(values.data() + block * kSumBlock, index - block * kSumBlock);
    s.sum += rest.sum;
    s.count += rest.count;
    return s;
}

ValueSum PrefixSums::sum(const std::vector<double>& values, std::size_t first, std::size_t end) const
{
    end = std::min(end, values.size());
    if (first >= end)
        return {};
    // A short range is summed as it stands; so is one within a block.
    if (end - first <= 2 * kSumBlock || first / kSumBlock == end / kSumBlock)
        return sumOf(values.data() + first, end - first);
    grow(values);
    const ValueSum a = before(values, first);
    const ValueSum b = before(values, end);
    // The sum is a difference of rounded totals, so its last digits may differ from a direct
    // sum's; the count is exact.
    return {b.sum - a.sum, b.count - a.count};
}

std::size_t PrefixSums::bytes() const
{
    return (blocks_.capacity() + running_.capacity()) * sizeof(ValueSum);
}

} // namespace kp
