// A chart series: points (X, Y, label, colour) kept in contiguous arrays, with a component name,
// a title and a series colour. The base of the line and point series; a Chart owns the series
// added to it and is marked for repainting whenever one of them changes. A min/max pyramid over Y,
// grown as points are appended, gives the extent of any run of points in O(log n); the one over X
// is only built once set-X has broken the X order (in order, the ends give the extent). A NaN Y
// is a missing value: the point keeps its X and label but is not drawn, and the extents leave it
// out. A long curve is given whole (setPoints: X and Y moved in, one colour, and its labels as a
// function of the index, made only when one is read), so building it makes no string a point.
#pragma once

#include "chart/minmaxpyramid.h"
#include "chart/prefixsums.h"
#include "chart/strideindex.h"
#include "platform/colors.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kp {

class Chart;

// How many of the latest set-Y calls a series remembers (see Series::forEachYWriteSince).
constexpr std::size_t kRememberedYWrites = 64;

class Series
{
public:
    enum class Kind { Line, Point };
    // What a change touched: the points, or how the series looks (name, title, colours, pens).
    enum class Change { Points, Look };
    // A point's label from its index (see setPoints).
    using LabelFunction = std::function<QString(int index)>;

    virtual ~Series();
    Series(const Series&) = delete;
    Series& operator=(const Series&) = delete;

    Kind kind() const { return kind_; }

    // The component name ("Series1"); the legend shows it when the title is empty.
    QString name() const { return name_; }
    void setName(const QString& name);
    QString title() const { return title_; }
    void setTitle(const QString& title);
    // The title, or the name when the title is empty: what the legend lists.
    QString legendText() const { return title_.isEmpty() ? name_ : title_; }

    TColor seriesColor() const { return color_; }
    void setSeriesColor(TColor color);

    int count() const { return int(y_.size()); }
    double x(int i) const;
    double y(int i) const;
    QString label(int i) const;
    // Whether point i has a label that is not empty (without copying a stored one; a label
    // function of setPoints is asked for it).
    bool hasLabel(int i) const;
    // The point's own colour, or the series colour for clDefault or an index past the stored colours.
    TColor colorAt(int i) const;

    // Appends a point whose X is count() before the call; returns its index.
    int addValue(double y, const QString& label = {}, TColor color = clDefault);
    // Inserts a point at its place in ascending X order, after any points with an equal X;
    // returns its index.
    int addXY(double x, double y, const QString& label = {}, TColor color = clDefault);
    // Overwrite X (Y) of point i without re-sorting; throw ListIndexError for a bad index.
    void setX(int i, double value);
    void setY(int i, double value);
    void clear();
    // Replaces every point at once: point i gets x[i] and y[i] (both moved in; the longer one is cut
    // to the shorter), `color` as its own colour (clDefault: the series colour) and `labels(i)` as
    // its label, asked for only when a label is read (the bottom axis asks for the few it places,
    // label(i) for one); no labels when `labels` is empty. The function must give an index the
    // same text for as long as the points stay. It costs the copy of nothing but a pass over X
    // (for its order); the pyramids and the stride index are built on the first search. Adding
    // points afterwards keeps every label and colour (they are then stored a point each).
    void setPoints(std::vector<double> x, std::vector<double> y, TColor color = clDefault,
                   LabelFunction labels = {});
    // How many times every point was replaced at once (setPoints, clear): for tests that count
    // how often a curve is built.
    std::uint64_t replacedCount() const { return replaced_; }

    const std::vector<double>& xValues() const { return x_; }
    const std::vector<double>& yValues() const { return y_; }
    // True while every X is at least the one before it and no X is a NaN (set-X may break the
    // order). Searches by bisection rely on it: a NaN compares false both ways, so a series holding
    // one is searched by the scan.
    bool isXOrdered() const { return descents_ == 0 && nanX_ == 0; }
    // The smallest and largest finite X (Y) of all points, and whether a non-finite one exists:
    // kept up to date as points are added; after set-X taken from the ends while X is in order,
    // else from the X pyramid (built then); after set-Y from the Y pyramid.
    ValueExtent xExtent() const;
    ValueExtent yExtent() const;
    // The same over the points [first, end).
    ValueExtent yExtent(int first, int end) const
    {
        return yPyramid_.extent(y_, std::size_t(first), std::size_t(end));
    }
    const MinMaxPyramid& yPyramid() const { return yPyramid_; }
    // The sum and number of the finite Y of the points [first, end), from running totals built on
    // the first call (see PrefixSums): O(1) after that, whatever the length.
    ValueSum ySum(int first, int end) const { return ySums_.sum(y_, std::size_t(first), std::size_t(end)); }
    // Every kIndexStride-th X, for bisections that stay in cache.
    const StrideIndex& xIndex() const { return xIndex_; }
    // The memory held beside the points, in bytes (for benchmarks): both pyramids and the sums of
    // Y, the stride index.
    std::size_t pyramidBytes() const { return xPyramid_.bytes() + yPyramid_.bytes() + ySums_.bytes(); }
    std::size_t strideIndexBytes() const { return xIndex_.bytes(); }
    // Changes whenever the points change (for values derived from them).
    std::uint64_t pointsVersion() const { return pointsVersion_; }
    // Calls `written(index)` for each set-Y since the points were at `version`, oldest first (an
    // index may come more than once), and returns true, when set-Y is all that changed the points
    // since then and the series still remembers each of those (the last kRememberedYWrites);
    // otherwise it calls nothing and returns false. What was derived from the points at `version`
    // is brought up to date by looking again at these points only.
    template <class Written> bool forEachYWriteSince(std::uint64_t version, Written written) const;

    // True when point 0 exists and carries a non-empty label.
    bool firstPointLabelled() const { return count() > 0 && hasLabel(0); }

    Chart* chart() const { return chart_; }

protected:
    explicit Series(Kind kind);
    // Tells the owning chart (no-op while the series has no chart): it is marked for repainting.
    void changed(Change what);

private:
    friend class Chart;

    void tellChart(Change what);

    int insertAt(int index, double x, double y, const QString& label, TColor color);
    // Stores the label and the colour of every point, a point each, in place of the function and
    // the one colour of setPoints.
    void storeLabelsAndColors();
    int descentsAround(int i) const; // descents between i-1, i and i+1
    void checkIndex(int i) const;

    Kind kind_;
    QString name_;
    QString title_;
    TColor color_ = clRed;
    std::vector<double> x_;
    std::vector<double> y_;
    // Labels and colours are stored up to the last point that has one; points past the end of
    // these arrays have an empty label and no colour of their own.
    std::vector<QString> labels_;
    std::vector<TColor> colors_;
    // Set by setPoints instead of the arrays above: every label from the function, one colour.
    LabelFunction labelFunction_;
    std::optional<TColor> pointsColor_;
    std::uint64_t replaced_ = 0;
    std::size_t descents_ = 0; // how many i have x[i] > x[i+1]
    std::size_t nanX_ = 0;     // how many X are NaN
    MinMaxPyramid xPyramid_;
    MinMaxPyramid yPyramid_;
    PrefixSums ySums_;
    StrideIndex xIndex_;
    mutable std::optional<ValueExtent> xAll_{ValueExtent()}; // empty: taken from the pyramid
    mutable std::optional<ValueExtent> yAll_{ValueExtent()};
    std::uint64_t pointsVersion_ = 0;
    // The points set by the latest set-Y calls, as a ring: the one that made pointsVersion_ v
    // is yWrites_[v % kRememberedYWrites], for v above yWritesFrom_, the version after the last
    // change of another kind.
    std::array<int, kRememberedYWrites> yWrites_{};
    std::uint64_t yWritesFrom_ = 0;
    Chart* chart_ = nullptr;
};

template <class Written> bool Series::forEachYWriteSince(std::uint64_t version, Written written) const
{
    if (version < yWritesFrom_ || version > pointsVersion_ || pointsVersion_ - version > kRememberedYWrites)
        return false;
    for (std::uint64_t v = version + 1; v <= pointsVersion_; ++v)
        written(yWrites_[std::size_t(v % kRememberedYWrites)]);
    return true;
}

} // namespace kp
