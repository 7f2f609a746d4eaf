// Builds a series holding given X and Y values in index order, whatever their order: points are
// appended and their X set afterwards, as set-X does, so a descending X breaks the series' order.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace kptest {

template <class S> std::unique_ptr<S> makeSeries(const std::vector<double>& x, const std::vector<double>& y)
{
    auto series = std::make_unique<S>();
    for (std::size_t i = 0; i < x.size(); ++i) {
        series->addValue(y[i]);
        series->setX(int(i), x[i]);
    }
    return series;
}

} // namespace kptest
