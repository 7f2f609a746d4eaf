// A min/max pyramid over one array of values: for each block of kPyramidBlock values the smallest
// and the largest finite value, whether an infinity stands among them and whether a NaN (a missing
// value, left out of the extent) does, then the
// same for each pair of blocks, each pair of pairs, and so on. It gives the extent of any index
// range in O(kPyramidBlock + log n) and finds the first (or the last) index of a range whose value
// passes a test that can also be put to a whole extent. It grows as values are appended (O(1) amortised per
// value), is patched in O(kPyramidBlock + log n) when one value is overwritten, and is cut back
// when values move (an insertion in the middle), to be grown again on the next query.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace kp {

// Values per block of the pyramid's lowest level. The partial blocks at both ends of a range (a
// pixel column's) are read value by value, two pairs at a time; a node is 24 bytes and the levels
// together hold about two nodes a block, so the pyramid takes 48 / kPyramidBlock bytes a value.
// Measured (callgrind, perf/chart_bench): 32 costs a range change 1 to 2% more instructions than
// 16 and nothing elsewhere, for half the memory (1.5 bytes a value; 15 MB for 10,000,000 values);
// 64 costs 3 to 5%, 128 and more 12% and up.
constexpr std::size_t kPyramidBlock = 32;
// Raw values are tested in chunks of this many: the chunk's extent first, then its values.
constexpr std::size_t kPyramidChunk = 16;

// The smallest and largest finite value of a set, whether it holds an infinity, and whether it
// holds a NaN. A NaN is a missing value: it has no place in the extent and only sets `gap`. A set
// without finite values has minimum > maximum; a set of NaNs only is empty.
struct ValueExtent
{
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();
    bool nonFinite = false; // an infinity
    bool gap = false;       // a NaN

    bool hasFinite() const { return minimum <= maximum; }
    bool empty() const { return !hasFinite() && !nonFinite; }

    void add(double value)
    {
        if (std::isnan(value)) {
            gap = true;
            return;
        }
        if (!std::isfinite(value)) {
            nonFinite = true;
            return;
        }
        if (value < minimum)
            minimum = value;
        if (value > maximum)
            maximum = value;
    }

    void merge(const ValueExtent& other)
    {
        if (other.minimum < minimum)
            minimum = other.minimum;
        if (other.maximum > maximum)
            maximum = other.maximum;
        nonFinite = nonFinite || other.nonFinite;
        gap = gap || other.gap;
    }

    static ValueExtent of(double value)
    {
        ValueExtent e;
        e.add(value);
        return e;
    }

    // The extent of values[0, count): the same as adding each, in a loop without branches over
    // pairs of values (two vector registers of two lanes each, SSE2 on x86-64) for the common
    // case of finite values and NaNs. v - v is 0 for a finite value and NaN for a NaN or an
    // infinity, so the lanes' sums of it tell whether anything but finite values stands there.
    static ValueExtent of(const double* values, std::size_t count)
    {
        using Pair = double __attribute__((vector_size(2 * sizeof(double))));
        constexpr double inf = std::numeric_limits<double>::infinity();
        Pair low[2] = {{inf, inf}, {inf, inf}};
        Pair high[2] = {{-inf, -inf}, {-inf, -inf}};
        Pair odd[2] = {{0, 0}, {0, 0}};
        // The values in whole groups of four, then the rest one by one.
        const std::size_t grouped = count - count % 4;
        for (std::size_t i = 0; i < grouped; i += 4) {
            for (int k = 0; k < 2; ++k) {
                Pair v;
                std::memcpy(&v, values + i + 2 * k, sizeof v);
                low[k] = v < low[k] ? v : low[k]; // a NaN compares false: left out
                high[k] = v > high[k] ? v : high[k];
                odd[k] += v - v;
            }
        }
        double lowest = std::min(std::min(low[0][0], low[0][1]), std::min(low[1][0], low[1][1]));
        double highest = std::max(std::max(high[0][0], high[0][1]), std::max(high[1][0], high[1][1]));
        double sum = (odd[0][0] + odd[0][1]) + (odd[1][0] + odd[1][1]);
        for (std::size_t i = grouped; i < count; ++i) {
            const double v = values[i];
            lowest = v < lowest ? v : lowest;
            highest = v > highest ? v : highest;
            sum += v - v;
        }
        ValueExtent e;
        e.minimum = lowest;
        e.maximum = highest;
        if (sum == sum)
            return e; // finite values only
        if (lowest == -inf || highest == inf) {
            e = ValueExtent();
            for (std::size_t j = 0; j < count; ++j) // an infinity among them
                e.add(values[j]);
            return e;
        }
        e.gap = true; // a NaN among them
        return e;
    }
};

class MinMaxPyramid
{
public:
    // Every call is given the array the pyramid describes; its owner keeps the array and tells the
    // pyramid of each change.

    // One value was appended at the end.
    void appended(const std::vector<double>& values);
    // values[index] was overwritten.
    void overwritten(const std::vector<double>& values, std::size_t index);
    // Every value from `index` on may have changed (values were inserted or removed there).
    void invalidateFrom(std::size_t index);
    void clear();

    // The extent of values[first, end).
    ValueExtent extent(const std::vector<double>& values, std::size_t first, std::size_t end) const;

    // The first index in [first, end) whose value passes `test`, or `end` when none does.
    // `test(const ValueExtent&)` is put to single values and to the extents of whole blocks; it must
    // pass for a block whenever it passes for a value within it (it may pass for a block where it
    // passes for none of its values, at the price of a longer search).
    template <class Test>
    std::size_t findFirst(const std::vector<double>& values, std::size_t first, std::size_t end,
                          Test test) const;
    // The last such index in [first, end), or `end` when none passes.
    template <class Test>
    std::size_t findLast(const std::vector<double>& values, std::size_t first, std::size_t end,
                         Test test) const;

    // Blocks complete at each level (for tests).
    std::vector<std::size_t> levelSizes() const;
    // The memory its levels hold, in bytes (for benchmarks).
    std::size_t bytes() const;

private:
    // Completes every level up to the last complete block of `values`.
    void grow(const std::vector<double>& values) const;
    ValueExtent blockExtent(const std::vector<double>& values, std::size_t block) const;
    // The first index in [first, end) whose value passes `test`, chunk by chunk; values.size() when
    // none does.
    template <class Test>
    static std::size_t scanValues(const std::vector<double>& values, std::size_t first, std::size_t end,
                                  Test& test);
    template <class Test>
    std::size_t descend(const std::vector<double>& values, std::size_t level, std::size_t node,
                        Test& test) const;
    // The same from the right: the last passing index, values.size() when none passes.
    template <class Test>
    static std::size_t scanValuesBack(const std::vector<double>& values, std::size_t first, std::size_t end,
                                      Test& test);
    template <class Test>
    std::size_t descendBack(const std::vector<double>& values, std::size_t level, std::size_t node,
                            Test& test) const;
    struct Node
    {
        std::size_t level;
        std::size_t index;
    };
    // The few nodes that cover the whole blocks [a, b), left to right (at most two a level), without
    // an allocation.
    struct Nodes
    {
        std::array<Node, 2 * std::numeric_limits<std::size_t>::digits> at;
        std::size_t count = 0;
        const Node* begin() const { return at.data(); }
        const Node* end() const { return at.data() + count; }
    };
    static Nodes coveringNodes(std::size_t a, std::size_t b);

    // levels_[k][j] covers values [j * kPyramidBlock * 2^k, (j + 1) * kPyramidBlock * 2^k); only
    // complete nodes are kept. Grown lazily by queries, hence mutable.
    mutable std::vector<std::vector<ValueExtent>> levels_;
};

template <class Test>
std::size_t MinMaxPyramid::scanValues(const std::vector<double>& values, std::size_t first, std::size_t end,
                                      Test& test)
{
    for (std::size_t chunk = first; chunk < end; chunk += kPyramidChunk) {
        const std::size_t chunkEnd = std::min(chunk + kPyramidChunk, end);
        if (!test(ValueExtent::of(values.data() + chunk, chunkEnd - chunk)))
            continue;
        for (std::size_t i = chunk; i < chunkEnd; ++i) {
            if (test(ValueExtent::of(values[i])))
                return i;
        }
    }
    return values.size();
}

template <class Test>
std::size_t MinMaxPyramid::descend(const std::vector<double>& values, std::size_t level, std::size_t node,
                                   Test& test) const
{
    if (level == 0)
        return scanValues(values, node * kPyramidBlock, (node + 1) * kPyramidBlock, test);
    for (const std::size_t child : {2 * node, 2 * node + 1}) {
        if (test(levels_[level - 1][child])) {
            const std::size_t found = descend(values, level - 1, child, test);
            if (found != values.size())
                return found;
        }
    }
    return values.size();
}

template <class Test>
std::size_t MinMaxPyramid::findFirst(const std::vector<double>& values, std::size_t first, std::size_t end,
                                     Test test) const
{
    if (end > values.size())
        end = values.size();
    if (first >= end)
        return end;
    const auto orEnd = [&](std::size_t found) { return found == values.size() ? end : found; };
    if (end - first < 2 * kPyramidBlock)
        return orEnd(scanValues(values, first, end, test));
    grow(values);
    const std::size_t headEnd = (first + kPyramidBlock - 1) / kPyramidBlock * kPyramidBlock;
    if (const std::size_t found = scanValues(values, first, headEnd, test); found != values.size())
        return found;
    const std::size_t tailStart = end / kPyramidBlock * kPyramidBlock;
    for (const Node& node : coveringNodes(headEnd / kPyramidBlock, tailStart / kPyramidBlock)) {
        if (!test(levels_[node.level][node.index]))
            continue;
        const std::size_t found = descend(values, node.level, node.index, test);
        if (found != values.size())
            return found;
    }
    return orEnd(scanValues(values, tailStart, end, test));
}

template <class Test>
std::size_t MinMaxPyramid::scanValuesBack(const std::vector<double>& values, std::size_t first,
                                          std::size_t end, Test& test)
{
    for (std::size_t chunkEnd = end; chunkEnd > first;) {
        const std::size_t chunk = chunkEnd - std::min(kPyramidChunk, chunkEnd - first);
        if (test(ValueExtent::of(values.data() + chunk, chunkEnd - chunk))) {
            for (std::size_t i = chunkEnd; i > chunk; --i) {
                if (test(ValueExtent::of(values[i - 1])))
                    return i - 1;
            }
        }
        chunkEnd = chunk;
    }
    return values.size();
}

template <class Test>
std::size_t MinMaxPyramid::descendBack(const std::vector<double>& values, std::size_t level,
                                       std::size_t node, Test& test) const
{
    if (level == 0)
        return scanValuesBack(values, node * kPyramidBlock, (node + 1) * kPyramidBlock, test);
    for (const std::size_t child : {2 * node + 1, 2 * node}) {
        if (test(levels_[level - 1][child])) {
            const std::size_t found = descendBack(values, level - 1, child, test);
            if (found != values.size())
                return found;
        }
    }
    return values.size();
}

template <class Test>
std::size_t MinMaxPyramid::findLast(const std::vector<double>& values, std::size_t first, std::size_t end,
                                    Test test) const
{
    if (end > values.size())
        end = values.size();
    if (first >= end)
        return end;
    const auto orEnd = [&](std::size_t found) { return found == values.size() ? end : found; };
    if (end - first < 2 * kPyramidBlock)
        return orEnd(scanValuesBack(values, first, end, test));
    grow(values);
    const std::size_t headEnd = (first + kPyramidBlock - 1) / kPyramidBlock * kPyramidBlock;
    const std::size_t tailStart = end / kPyramidBlock * kPyramidBlock;
    if (const std::size_t found = scanValuesBack(values, tailStart, end, test); found != values.size())
        return found;
    const Nodes nodes = coveringNodes(headEnd / kPyramidBlock, tailStart / kPyramidBlock);
    for (const Node* node = nodes.end(); node-- != nodes.begin();) {
        if (!test(levels_[node->level][node->index]))
            continue;
        const std::size_t found = descendBack(values, node->level, node->index, test);
        if (found != values.size())
            return found;
    }
    return orEnd(scanValuesBack(values, first, headEnd, test));
}

} // namespace kp
