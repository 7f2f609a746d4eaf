// Every kIndexStride-th value of an array (the last value of each complete stride), kept as a
// small copy that stays in the processor's caches. A bisection over the whole array first bisects
// the copy, then the array only within one stride, so on a series of 10,000,000 points its probes
// touch two memory pages of the array instead of twenty-odd. Grown as values are appended (O(1)
// amortised), patched when a value is overwritten, cut back when values move, and grown again
// on the next search.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kp {

constexpr std::size_t kIndexStride = 128;

class StrideIndex
{
public:
    // Every call is given the array the index describes; its owner tells it of each change.
    void appended(const std::vector<double>& values);
    void overwritten(const std::vector<double>& values, std::size_t index);
    void invalidateFrom(std::size_t index);
    void clear() { samples_.clear(); }

    // The first index in [first, end) where `holds(value)` is true, or `end`; `holds` must be false
    // and then true along values[first, end), as for std::partition_point.
    template <class Holds>
    std::size_t partitionPoint(const std::vector<double>& values, std::size_t first, std::size_t end,
                               Holds holds) const;

    std::size_t sampleCount() const { return samples_.size(); }
    // The memory the copy holds, in bytes (for benchmarks).
    std::size_t bytes() const { return samples_.capacity() * sizeof(double); }

private:
    void grow(const std::vector<double>& values) const;

    // samples_[k] == values[(k + 1) * kIndexStride - 1]; grown lazily by searches, hence mutable.
    mutable std::vector<double> samples_;
};

template <class Holds>
std::size_t StrideIndex::partitionPoint(const std::vector<double>& values, std::size_t first, std::size_t end,
                                        Holds holds) const
{
    const auto within = [&](std::size_t lo, std::size_t hi) {
        return std::size_t(std::partition_point(values.begin() + std::ptrdiff_t(lo),
                                                values.begin() + std::ptrdiff_t(hi),
                                                [&](double v) { return !holds(v); }) -
                           values.begin());
    };
    if (end > values.size())
        end = values.size();
    if (first >= end)
        return end;
    if (end - first < 2 * kIndexStride)
        return within(first, end);
    grow(values);
    // The samples that stand for indices inside [first, end): k with first <= (k+1)S - 1 < end.
    const std::size_t k0 = first / kIndexStride;
    const std::size_t k1 = std::min(end / kIndexStride, samples_.size());
    if (k0 >= k1)
        return within(first, end);
    const std::size_t k = std::size_t(std::partition_point(samples_.begin() + std::ptrdiff_t(k0),
                                                           samples_.begin() + std::ptrdiff_t(k1),
                                                           [&](double v) { return !holds(v); }) -
                                      samples_.begin());
    // Sample k - 1 does not hold, so nothing up to its index does; sample k holds.
    const std::size_t lo = k == k0 ? first : k * kIndexStride;
    const std::size_t hi = k == k1 ? end : (k + 1) * kIndexStride;
    return within(lo, hi);
}

} // namespace kp
