/*
 * Keeps levels_ in step with an array its caller holds and answers range extents from it. Long
 * queries call grow first, so even const calls may write to levels_; overwritten repairs one path
 * upwards, while invalidateFrom and clear only drop nodes. Between calls each level holds half as
 * many nodes as the one below, rounded down, and the index arithmetic relies on that. Growth
 * compares block counts, not values, so a changed value goes unnoticed unless it is reported.
 */
#include "chart/minmaxpyramid.h"

namespace kp {

ValueExtent MinMaxPyramid::blockExtent(const std::vector<double>& values, std::size_t block) const
{
    return ValueExtent::of(values.data() + block * kPyramidBlock, kPyramidBlock);
}

void MinMaxPyramid::grow(const std::vector<double>& values) const
{
    const std::size_t complete = values.size() / kPyramidBlock;
    // Every level is complete whenever the lowest is: each change keeps them so.
    if (!levels_.empty() && levels_[0].size() == complete)
        return;
    if (levels_.empty())
        levels_.emplace_back();
    for (std::size_t j = levels_[0].size(); j < complete; ++j)
        levels_[0].push_back(blockExtent(values, j));
    for (std::size_t level = 1;; ++level) {
        const std::vector<ValueExtent>& below = levels_[level - 1];
        const std::size_t want = below.size() / 2;
        if (want == 0)
            break;
        if (levels_.size() <= level)
            levels_.emplace_back();
        std::vector<ValueExtent>& here = levels_[level];
        for (std::size_t j = here.size(); j < want; ++j) {
            // The children are read through levels_ again because the emplace_back above may have
            // moved the vectors and left `below` dangling.
            ValueExtent e = levels_[level - 1][2 * j];
            e.merge(levels_[level - 1][2 * j + 1]);
            here.push_back(e);
        }
    }
}

void MinMaxPyramid::appended(const std::vector<double>& values)
{
    // Grown at once only when this value completes a block and everything before it is in place;
    // otherwise the next query grows it.
    const std::size_t n = values.size();
    if (n % kPyramidBlock != 0)
        return;
    // `values` already holds the new value: with one block in place, the 64th value gives 1 + 1 ==
    // 64 / 32 and grows the pyramid.
    const std::size_t before = levels_.empty() ? 0 : levels_[0].size();
    if (before + 1 == n / kPyramidBlock)
        grow(values);
}

void MinMaxPyramid::overwritten(const std::vector<double>& values, std::size_t index)
{
    std::size_t node = index / kPyramidBlock;
    if (levels_.empty() || node >= levels_[0].size())
        return;
    // Read afresh, since the old value may have been the block's minimum or maximum and merging
    // could not take it out.
    levels_[0][node] = blockExtent(values, node);
    for (std::size_t level = 1; level < levels_.size(); ++level) {
        node /= 2;
        // A last node without a sibling has no parent yet, so no higher level covers this block
        // either.
        if (node >= levels_[level].size())
            return;
        ValueExtent e = levels_[level - 1][2 * node];
        e.merge(levels_[level - 1][2 * node + 1]);
        levels_[level][node] = e;
    }
}

void MinMaxPyramid::invalidateFrom(std::size_t index)
{
    const std::size_t block = index / kPyramidBlock;
    for (std::size_t level = 0; level < levels_.size(); ++level) {
        // Keeps the nodes that end at or before `block`: index 200 lies in block 6, so the levels
        // keep 6, 3 and 1 nodes.
        const std::size_t keep = block >> level;
        if (levels_[level].size() > keep)
            levels_[level].resize(keep);
    }
}

void MinMaxPyramid::clear()
{
    levels_.clear();
}

ValueExtent MinMaxPyramid::extent(const std::vector<double>& values, std::size_t first, std::size_t end) const
{
    ValueExtent e;
    if (end > values.size())
        end = values.size();
    if (first >= end)
        return e;
    // A shorter range may hold no whole block: [33, 40) would give headEnd 64 and tailStart 32,
    // and a negative count below.
    if (end - first < 2 * kPyramidBlock)
        return ValueExtent::of(values.data() + first, end - first);
    grow(values);
    const std::size_t headEnd = (first + kPyramidBlock - 1) / kPyramidBlock * kPyramidBlock;
    const std::size_t tailStart = end / kPyramidBlock * kPyramidBlock;
    e.merge(ValueExtent::of(values.data() + first, headEnd - first));
    e.merge(ValueExtent::of(values.data() + tailStart, end - tailStart));
    std::size_t a = headEnd / kPyramidBlock;
    std::size_t b = tailStart / kPyramidBlock;
    for (std::size_t level = 0; a < b; ++level) {
        const std::vector<ValueExtent>& nodes = levels_[level];
        // An odd `a` is a right child and an odd `b` leaves a left child last; their parents would
        // reach outside the range, so they are merged here. Blocks [1, 6) take node 1 of level 0,
        // then nodes 1 and 2 of level 1.
        if (a & 1)
            e.merge(nodes[a++]);
        if (b & 1)
            e.merge(nodes[--b]);
        a >>= 1;
        b >>= 1;
    }
    return e;
}

MinMaxPyramid::Nodes MinMaxPyramid::coveringNodes(std::size_t a, std::size_t b)
{
    Nodes nodes;
    // Nodes at the right end turn up from right to left, so they wait here and are added in
    // reverse. Blocks [0, 7) collect 6, then 4-5, then 0-3, and come out in index order, which
    // findFirst and findLast need.
    std::array<Node, std::numeric_limits<std::size_t>::digits> right;
    std::size_t rightCount = 0;
    for (std::size_t level = 0; a < b; ++level) {
        if (a & 1)
            nodes.at[nodes.count++] = {level, a++};
        if (b & 1)
            right[rightCount++] = {level, --b};
        a >>= 1;
        b >>= 1;
    }
    while (rightCount > 0)
        nodes.at[nodes.count++] = right[--rightCount];
    return nodes;
}

std::vector<std::size_t> MinMaxPyramid::levelSizes() const
{
    std::vector<std::size_t> sizes;
    for (const auto& level : levels_)
        sizes.push_back(level.size());
    return sizes;
}

std::size_t MinMaxPyramid::bytes() const
{
    // sizeof does not evaluate levels_[0], so an empty pyramid is fine here.
    std::size_t total = levels_.capacity() * sizeof(levels_[0]);
    for (const auto& level : levels_)
        total += level.capacity() * sizeof(ValueExtent);
    return total;
}

} // namespace kp
