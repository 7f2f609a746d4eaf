/*
 * Stores a series' points as parallel X and Y arrays with optional labels and colours, and keeps
 * what is derived from them in step with each edit. Additions go through one insertion routine,
 * while the setters overwrite a value in place. Cached extents are worked out when first asked for
 * and then grown or dropped by later edits. An edit of the points raises a version and then tells
 * the chart, if there is one. Setting a Y also leaves its index behind, which lets ReducedColumns
 * rebuild only the columns those points lie in.
 */
#include "chart/series.h"

#include "chart/chart.h"
#include "platform/failure.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace kp {

Series::Series(Kind kind) : kind_(kind) {}

Series::~Series() = default;

void Series::changed(Change what)
{
    if (what == Change::Points) {
        ++pointsVersion_;
        yWritesFrom_ = pointsVersion_; // not a set-Y: no earlier change can be replayed
    }
    tellChart(what);
}

// Leaves the version alone, so that setY, which raises it itself, can notify without moving
// yWritesFrom_.
void Series::tellChart(Change what)
{
    if (chart_)
        chart_->seriesChanged(this, what);
}

void Series::setName(const QString& name)
{
    name_ = name;
    changed(Change::Look);
}

void Series::setTitle(const QString& title)
{
    title_ = title;
    changed(Change::Look);
}

void Series::setSeriesColor(TColor color)
{
    color_ = color;
    changed(Change::Look);
}

double Series::x(int i) const
{
    assert(i >= 0 && i < count());
    return x_[std::size_t(i)];
}

double Series::y(int i) const
{
    assert(i >= 0 && i < count());
    return y_[std::size_t(i)];
}

QString Series::label(int i) const
{
    assert(i >= 0 && i < count());
    if (labelFunction_)
        return labelFunction_(i);
    return std::size_t(i) < labels_.size() ? labels_[std::size_t(i)] : QString();
}

bool Series::hasLabel(int i) const
{
    assert(i >= 0 && i < count());
    // The function's answer is built and thrown away here, so asking costs as much as label().
    if (labelFunction_)
        return !labelFunction_(i).isEmpty();
    return std::size_t(i) < labels_.size() && !labels_[std::size_t(i)].isEmpty();
}

namespace {

// The extent of values in ascending order without NaN: an infinity can only stand at either end.
ValueExtent ascendingExtent(const std::vector<double>& values)
{
    // For -inf, 1, 7, +inf the result is 1 to 7 with nonFinite set. When all values are infinite
    // the first loop uses them all up, and the minimum and maximum stay as constructed.
    ValueExtent e;
    std::size_t first = 0;
    std::size_t end = values.size();
    for (; first < end && std::isinf(values[first]); ++first)
        e.nonFinite = true;
    for (; end > first && std::isinf(values[end - 1]); --end)
        e.nonFinite = true;
    if (first < end) {
        e.minimum = values[first];
        e.maximum = values[end - 1];
    }
    return e;
}

} // namespace

ValueExtent Series::xExtent() const
{
    // In ascending order the two ends give the extent, so the pyramid is only asked when the order
    // is broken or a NaN rules it out.
    if (!xAll_)
        xAll_ = isXOrdered() ? ascendingExtent(x_) : xPyramid_.extent(x_, 0, x_.size());
    return *xAll_;
}

ValueExtent Series::yExtent() const
{
    if (!yAll_)
        yAll_ = yPyramid_.extent(y_, 0, y_.size());
    return *yAll_;
}

TColor Series::colorAt(int i) const
{
    // clDefault is resolved on reading, so such points follow a later setSeriesColor. An index out
    // of range gives the series colour, where x() and y() assert.
    if (pointsColor_ && i >= 0 && i < count())
        return *pointsColor_ == clDefault ? color_ : *pointsColor_;
    if (i < 0 || std::size_t(i) >= colors_.size())
        return color_;
    const TColor own = colors_[std::size_t(i)];
    return own == clDefault ? color_ : own;
}

int Series::addValue(double y, const QString& label, TColor color)
{
    const int n = count();
    // X is the number of points already there, 0 for the first, and the point goes to the end
    // without a search for its place.
    return insertAt(n, double(n), y, label, color);
}

int Series::addXY(double x, double y, const QString& label, TColor color)
{
    int index = count();
    // Adding 2 to X values 1, 2, 2, 5 gives index 3, after its equals. A NaN on either side makes
    // this comparison false, so the point is appended.
    if (index > 0 && x < x_.back()) {
        if (isXOrdered()) {
            // After every point with an X equal to or less than x.
            index = int(std::upper_bound(x_.begin(), x_.end(), x) - x_.begin());
        } else {
            // Order broken by set-X: walk back from the end past every point with a larger X.
            while (index > 0 && x_[std::size_t(index - 1)] > x)
                --index;
        }
    }
    return insertAt(index, x, y, label, color);
}

// Counts the pairs (i-1, i) and (i, i+1) whose X falls, from 0 to 2. Comparisons with NaN are
// false, which is why NaN is counted apart in nanX_.
int Series::descentsAround(int i) const
{
    const int n = count();
    int d = 0;
    if (i > 0 && i < n && x_[std::size_t(i - 1)] > x_[std::size_t(i)])
        ++d;
    if (i >= 0 && i + 1 < n && x_[std::size_t(i)] > x_[std::size_t(i + 1)])
        ++d;
    return d;
}

void Series::storeLabelsAndColors()
{
    const std::size_t n = y_.size();
    if (labelFunction_) {
        labels_.clear();
        labels_.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            labels_.push_back(labelFunction_(int(i)));
        labelFunction_ = nullptr;
    }
    if (pointsColor_) {
        colors_.assign(n, *pointsColor_);
        pointsColor_.reset();
    }
}

int Series::insertAt(int index, double x, double y, const QString& label, TColor color)
{
    // Must come before the arrays grow: the function answers by index, and an insertion would
    // shift the points behind it onto other labels.
    storeLabelsAndColors();
    const auto at = std::size_t(index);
    // The pair (index-1, index) becomes (index-1, new) and (new, index).
    if (index > 0 && index < count() && x_[at - 1] > x_[at])
        --descents_;
    if (index == count()) {
        x_.push_back(x);
        y_.push_back(y);
        yPyramid_.appended(y_);
        xIndex_.appended(x_);
    } else {
        x_.insert(x_.begin() + std::ptrdiff_t(at), x);
        y_.insert(y_.begin() + std::ptrdiff_t(at), y);
        xPyramid_.invalidateFrom(at);
        yPyramid_.invalidateFrom(at);
        ySums_.invalidateFrom(at);
        xIndex_.invalidateFrom(at);
    }
    // A new value can only widen an extent, so a known one is updated in place; an overwritten
    // value may have been the extreme, so the setters drop theirs.
    if (xAll_)
        xAll_->add(x);
    if (yAll_)
        yAll_->add(y);
    if (std::isnan(x))
        ++nanX_;
    if (index > 0 && x_[at - 1] > x_[at])
        ++descents_;
    if (index + 1 < count() && x_[at] > x_[at + 1])
        ++descents_;

    // labels_ may be shorter than the points, the rest having none. Inside it even an empty label
    // is inserted, to keep later ones aligned; beyond it the gap is filled only for a real label,
    // so 3 labels and a new one at index 5 make 6.
    if (at < labels_.size())
        labels_.insert(labels_.begin() + std::ptrdiff_t(at), label);
    else if (!label.isEmpty()) {
        labels_.resize(at);
        labels_.push_back(label);
    }
    if (at < colors_.size())
        colors_.insert(colors_.begin() + std::ptrdiff_t(at), color);
    else if (color != clDefault) {
        // The filler is clDefault, which colorAt() reads as the series colour.
        colors_.resize(at, clDefault);
        colors_.push_back(color);
    }
    changed(Change::Points);
    return index;
}

void Series::checkIndex(int i) const
{
    if (i < 0 || i >= count())
        throw ListIndexError(i);
}

void Series::setX(int i, double value)
{
    checkIndex(i);
    // Taken off while the old X is still in place, and added again after the write. Setting the
    // middle of 1, 2, 3 to 5 takes off 0 and adds 1, for 5 > 3.
    descents_ -= std::size_t(descentsAround(i));
    if (std::isnan(x_[std::size_t(i)]))
        --nanX_;
    x_[std::size_t(i)] = value;
    if (std::isnan(value))
        ++nanX_;
    descents_ += std::size_t(descentsAround(i));
    xPyramid_.overwritten(x_, std::size_t(i));
    xIndex_.overwritten(x_, std::size_t(i));
    xAll_.reset();
    changed(Change::Points);
}

void Series::setY(int i, double value)
{
    checkIndex(i);
    y_[std::size_t(i)] = value;
    yPyramid_.overwritten(y_, std::size_t(i));
    ySums_.overwritten(y_, std::size_t(i));
    yAll_.reset();
    // Not changed(), which would move yWritesFrom_ and end the replay of earlier writes. The
    // version picks the slot, so a write is overwritten once kRememberedYWrites further versions
    // have been set this way.
    ++pointsVersion_;
    yWrites_[std::size_t(pointsVersion_ % kRememberedYWrites)] = i;
    tellChart(Change::Points);
}

void Series::clear()
{
    x_.clear();
    y_.clear();
    labels_.clear();
    colors_.clear();
    labelFunction_ = nullptr;
    pointsColor_.reset();
    ++replaced_;
    descents_ = 0;
    nanX_ = 0;
    xPyramid_.clear();
    yPyramid_.clear();
    ySums_.clear();
    xIndex_.clear();
    // The extent of no points is known, so it is stored rather than reset, and the next insertion
    // adds to it.
    xAll_ = ValueExtent();
    yAll_ = ValueExtent();
    changed(Change::Points);
}

void Series::setPoints(std::vector<double> x, std::vector<double> y, TColor color, LabelFunction labels)
{
    // The longer array loses its tail: 5 X and 3 Y values make 3 points. They keep the order
    // given, and descents are counted, not sorted away.
    const std::size_t n = std::min(x.size(), y.size());
    x.resize(n);
    y.resize(n);
    x_ = std::move(x);
    y_ = std::move(y);
    labels_.clear();
    colors_.clear();
    labelFunction_ = std::move(labels);
    pointsColor_ = color;
    descents_ = 0;
    nanX_ = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isnan(x_[i]))
            ++nanX_;
        if (i + 1 < n && x_[i] > x_[i + 1])
            ++descents_;
    }
    // Built from the values on the first search, not here.
    xPyramid_.clear();
    yPyramid_.clear();
    ySums_.clear();
    xIndex_.clear();
    xAll_.reset();
    yAll_.reset();
    ++replaced_;
    changed(Change::Points);
}

} // namespace kp
