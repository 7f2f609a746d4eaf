/*
 * Keeps a sampled copy of an array in step with that array: a completed stride adds a sample, an
 * overwrite patches one, and a cut drops the tail for `grow` to refill.
 */
#include "chart/strideindex.h"

namespace kp {

void StrideIndex::grow(const std::vector<double>& values) const
{
    const std::size_t complete = values.size() / kIndexStride;
    for (std::size_t k = samples_.size(); k < complete; ++k)
        samples_.push_back(values[(k + 1) * kIndexStride - 1]);
}

void StrideIndex::appended(const std::vector<double>& values)
{
    const std::size_t n = values.size();
    // At 256 values this needs exactly one sample already; with none, pushing would put value 255
    // in value 127's slot.
    if (n % kIndexStride == 0 && samples_.size() + 1 == n / kIndexStride)
        samples_.push_back(values.back());
}

void StrideIndex::overwritten(const std::vector<double>& values, std::size_t index)
{
    const std::size_t k = index / kIndexStride;
    if (k < samples_.size() && (index + 1) % kIndexStride == 0)
        samples_[k] = values[index];
}

void StrideIndex::invalidateFrom(std::size_t index)
{
    const std::size_t keep = index / kIndexStride;
    if (samples_.size() > keep)
        samples_.resize(keep);
}

} // namespace kp
