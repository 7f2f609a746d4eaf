#include "chart/reducedcolumns.h"

#include "chart/series.h"
#include "chart/seriessearch.h"

#include <algorithm>
#include <cmath>

namespace kp {

namespace {

using Vertex = ReducedColumns::Vertex;

// A column of more points than this whose points are shifted by at most this many at either end
// from a previous column's may be worked out from that column's vertices.
constexpr int kSlidPoints = 32;

using Edge = ReducedColumns::Edge;

// A column of more points than this has the values around its end kept (an Edge).
constexpr int kEdgeColumnPoints = 2 * Edge::kPoints;
// How many points an edge holds at least either side of its column's end (the end's own point
// counted on the far side).
constexpr int kEdgeMargin = 3;

// The end of the column that starts at `from` (at pixel `column`) within the pixel-ordered run
// [.., to], as columnEnd() gives it, when the values kept in `edge` decide it; -1 when they do
// not. The pixels never decrease along the run, so the column ends at the first point of the edge
// past `from` whose pixel is greater, provided the point before it is in the column (or is
// `from`); when no point of the edge is greater and the edge reaches past `to`, at to + 1.
// `guess` is where the end most likely is (after a scroll by a few points, where the previous
// column's end moved to): two pixels confirm it; else the edge is bisected.
int endFromEdge(const Edge& edge, int from, int to, int column, const AxisMapper& horizontal, int guess)
{
    const int low = std::max(edge.begin, from + 1);
    const int high = std::min(edge.begin + Edge::kPoints, to + 1);
    if (low >= high)
        return -1;
    const auto pixel = [&](int i) { return horizontal.toPixel(edge.x[i - edge.begin]); };
    // The end is `i` in [low, high] when the point before it is in the column (or is `from`) and
    // `i` is not (or is past the run).
    const auto endsAt = [&](int i) {
        return (i - 1 == from || (i - 1 >= low && pixel(i - 1) <= column)) &&
               (i > to || (i < high && pixel(i) > column));
    };
    if (guess >= low && guess <= high && endsAt(guess))
        return guess;
    // The first point of [low, high) past the column, or high when none is.
    int a = low, b = high;
    while (a < b) {
        const int mid = a + (b - a) / 2;
        if (pixel(mid) > column)
            b = mid;
        else
            a = mid + 1;
    }
    if (a == low && low > from + 1)
        return -1; // the column may have ended before the edge
    if (a == high && high <= to)
        return -1; // or goes on past it
    return a;
}

// Appends the vertices of a column to `out`.
struct VertexWriter
{
    const std::vector<double>& y;
    std::vector<Vertex>& out;

    Vertex& add(Vertex::Kind kind)
    {
        out.emplace_back().kind = kind;
        return out.back();
    }
    void point(int i) { point(i, y[std::size_t(i)]); }
    void point(int i, double value)
    {
        Vertex& v = add(Vertex::Kind::Point);
        v.index = i;
        v.y = value;
    }
    void cut() { add(Vertex::Kind::Cut); }
    void span(const ValueExtent& extent) { add(Vertex::Kind::Span).extent = extent; }
    // The run [a, b) of points without NaN, more than two, whose values between its first and its
    // last point have the extent `between`: its first point, a stroke over them, its last.
    void stroked(int a, int b, const ValueExtent& between)
    {
        point(a);
        span(between);
        point(b - 1);
    }
};

// Appends the vertices of the column that holds the points [first, end). A column of a few points
// has each of them. A larger one has its first point, a stroke over the values between, and its
// last point; when NaN points stand in it, the run before its first NaN and the run after its last
// are each reduced so, and between them a stroke over the values there stands on its own, so that
// no segment joins the two neighbours of a NaN point.
void appendColumn(const Series& series, int first, int end, std::vector<Vertex>& out)
{
    const std::vector<double>& y = series.yValues();
    VertexWriter write{y, out};
    if (end - first <= kDirectPointsPerColumn) {
        for (int i = first; i < end; ++i) {
            if (std::isnan(y[std::size_t(i)]))
                write.cut();
            else
                write.point(i);
        }
        return;
    }
    // A run [a, b) without NaN points: its first point, the values between, its last.
    const auto reduce = [&](int a, int b) {
        if (b - a <= 2) {
            for (int i = a; i < b; ++i)
                write.point(i);
            return;
        }
        write.stroked(a, b, series.yExtent(a + 1, b - 1));
    };
    // Every value the same (a reference line): the values between are the series' own, no query.
    if (const ValueExtent all = series.yExtent(); all.minimum == all.maximum && !all.nonFinite && !all.gap) {
        write.stroked(first, end, all);
        return;
    }
    const ValueExtent inner = series.yExtent(first + 1, end - 1); // with whether a NaN stands there
    if (!inner.gap && !std::isnan(y[std::size_t(first)]) && !std::isnan(y[std::size_t(end - 1)])) {
        write.stroked(first, end, inner);
        return;
    }
    const auto isGap = [](const ValueExtent& e) { return e.gap; };
    const MinMaxPyramid& pyramid = series.yPyramid();
    const int gapFirst = int(pyramid.findFirst(y, std::size_t(first), std::size_t(end), isGap));
    const int gapLast = int(pyramid.findLast(y, std::size_t(first), std::size_t(end), isGap));
    reduce(first, gapFirst);
    write.cut();
    if (gapLast > gapFirst + 1) {
        const ValueExtent middle = series.yExtent(gapFirst + 1, gapLast);
        if (!middle.empty()) {
            write.span(middle);
            write.cut();
        }
    }
    reduce(gapLast + 1, end);
}

} // namespace

void ReducedColumns::update(const Series& series, int first, int last, const AxisMapper& horizontal,
                            const AxisMapper& vertical)
{
    written_.clear();
    // Set-Y is all that changed the points since the columns were built (or nothing did): the
    // columns of other points still hold.
    const bool replayed = valid_ && series_ == &series &&
                          series.forEachYWriteSince(pointsVersion_, [this](int i) { written_.push_back(i); });
    std::sort(written_.begin(), written_.end());
    pointsVersion_ = series.pointsVersion();
    if (replayed && first_ == first && last_ == last && horizontal_ == horizontal) {
        if (!written_.empty())
            edgesValid_ = false; // the values around the ends may have changed
        if (vertical != vertical_) {
            vertical_ = vertical;
            mapRows(vertices_.begin(), vertices_.end());
        }
        std::size_t rebuilt = columns_.size(); // none yet
        for (const int i : written_) {
            if (i < first_ || i > last_)
                continue;
            const auto after = std::upper_bound(columns_.begin(), columns_.end(), i,
                                                [](int index, const Column& c) { return index < c.first; });
            const std::size_t c = std::size_t(after - columns_.begin()) - 1;
            if (c != rebuilt) // points of one column come one after the other
                rebuildColumn(series, c);
            rebuilt = c;
        }
        return;
    }
    // The kept edges can only help when the range moved at the same scale (a scroll): after a zoom
    // or another width no column ends near where one ended before.
    const double span = horizontal.maximum - horizontal.minimum;
    const double spanBefore = horizontal_.maximum - horizontal_.minimum;
    const bool sameScale = horizontal.length() == horizontal_.length() &&
                           std::abs(span - spanBefore) <= 1e-9 * std::abs(span);
    // Nothing changed since the columns were built: they may be taken back whole later.
    const bool unchanged = replayed && written_.empty();
    if (unchanged && stash_.valid && stash_.version == pointsVersion_ && stash_.first == first &&
        stash_.last == last && stash_.horizontal == horizontal) {
        // Back to the range before last (a zoom undone, a scroll back): its columns are taken
        // back, and the ones shown until now are kept in their place.
        std::swap(columns_, stash_.columns);
        std::swap(vertices_, stash_.vertices);
        std::swap(first_, stash_.first);
        std::swap(last_, stash_.last);
        std::swap(horizontal_, stash_.horizontal);
        std::swap(vertical_, stash_.vertical);
        std::swap(edges_, stash_.edges);
        std::swap(edgesValid_, stash_.edgesValid);
        if (vertical != vertical_) {
            vertical_ = vertical;
            mapRows(vertices_.begin(), vertices_.end());
        }
        ++columnsTakenBack_;
        return;
    }
    Stash shown; // the key of the columns shown until now
    shown.first = first_;
    shown.last = last_;
    shown.horizontal = horizontal_;
    shown.vertical = vertical_;
    series_ = &series;
    first_ = first;
    last_ = last;
    horizontal_ = horizontal;
    vertical_ = vertical;
    const bool edgesBefore = edgesValid_;
    bool withEdges = false;
    if (replayed) {
        // Another range or plot: what the columns were becomes what the new ones may take from.
        std::swap(columns_, previousColumns_);
        std::swap(vertices_, previousVertices_);
        std::swap(edges_, previousEdges_);
        withEdges = edgesValid_ && sameScale;
        if (withEdges && !written_.empty()) {
            for (Edge& edge : previousEdges_) { // an edge holding a point set since is dropped
                const auto set = std::lower_bound(written_.begin(), written_.end(), edge.begin);
                if (edge.begin >= 0 && set != written_.end() && *set < edge.begin + Edge::kPoints)
                    edge.begin = -1;
            }
        }
    } else {
        previousColumns_.clear();
        previousEdges_.clear();
    }
    build(series, withEdges);
    valid_ = true;
    // The columns shown until now become the stash while nothing had changed since they were built.
    stash_.valid = unchanged;
    if (unchanged) {
        std::swap(stash_.columns, previousColumns_);
        std::swap(stash_.vertices, previousVertices_);
        stash_.first = shown.first;
        stash_.last = shown.last;
        stash_.horizontal = shown.horizontal;
        stash_.vertical = shown.vertical;
        stash_.version = pointsVersion_;
        std::swap(stash_.edges, previousEdges_);
        stash_.edgesValid = edgesBefore;
    }
    previousColumns_.clear();
    previousEdges_.clear();
}

void ReducedColumns::mapRows(std::vector<Vertex>::iterator begin, std::vector<Vertex>::iterator end) const
{
    for (auto v = begin; v != end; ++v) {
        switch (v->kind) {
        case Vertex::Kind::Point:
            v->low = v->high = vertical_.toPixel(v->y);
            break;
        case Vertex::Kind::Span: {
            const PixelSpan span = pixelSpan(v->extent, vertical_);
            v->low = span.low;
            v->high = span.high;
            break;
        }
        case Vertex::Kind::Cut:
            break;
        }
    }
}

bool ReducedColumns::takePrevious(const Series& series, int first, int pixel, std::size_t& previous,
                                  std::size_t& written, Column& column)
{
    while (previous < previousColumns_.size() && previousColumns_[previous].first < first)
        ++previous;
    if (previous == previousColumns_.size() || previousColumns_[previous].first != first)
        return false;
    const Column& before = previousColumns_[previous];
    // Its points make one column still when the last maps to the first one's pixel (the mapping
    // never decreases along the run) and the point after it, if the run goes on, maps further.
    const std::vector<double>& x = series.xValues();
    if (before.end - 1 > last_ || horizontal_.toPixel(x[std::size_t(before.end - 1)]) != pixel ||
        (before.end <= last_ && horizontal_.toPixel(x[std::size_t(before.end)]) <= pixel))
        return false;
    while (written < written_.size() && written_[written] < first)
        ++written;
    if (written < written_.size() && written_[written] < before.end)
        return false; // a point of it was set since
    column.end = before.end;
    column.vertexBegin = int(vertices_.size());
    vertices_.insert(vertices_.end(), previousVertices_.begin() + before.vertexBegin,
                     previousVertices_.begin() + before.vertexEnd);
    column.vertexEnd = int(vertices_.size());
    return true;
}

bool ReducedColumns::slidePrevious(const Series& series, const Column& column, std::size_t previous,
                                   const Edge* near, const Edge* far)
{
    // The previous column nearest in its first point: the one before the cursor or at it.
    const Column* before = nullptr;
    for (const std::size_t c : {previous - 1, previous}) {
        if (c < previousColumns_.size() && std::abs(previousColumns_[c].first - column.first) <= kSlidPoints &&
            std::abs(previousColumns_[c].end - column.end) <= kSlidPoints &&
            (!before || std::abs(previousColumns_[c].first - column.first) < std::abs(before->first - column.first)))
            before = &previousColumns_[c];
    }
    if (!before || before->end - before->first <= kDirectPointsPerColumn ||
        column.end - column.first <= kDirectPointsPerColumn || before->vertexEnd - before->vertexBegin != 3)
        return false;
    // Its first point, a stroke and its last: no NaN among its points.
    const Vertex* was = previousVertices_.data() + before->vertexBegin;
    const Vertex& stroke = was[1];
    if (was[0].kind != Vertex::Kind::Point || stroke.kind != Vertex::Kind::Span ||
        was[2].kind != Vertex::Kind::Point || !stroke.extent.hasFinite())
        return false;
    // No point of either column set since.
    const auto set = std::lower_bound(written_.begin(), written_.end(), std::min(before->first, column.first));
    if (set != written_.end() && *set < std::max(before->end, column.end))
        return false;
    const std::vector<double>& y = series.yValues();
    const auto yAt = [&](int i) {
        if (near && near->holds(i))
            return near->y[i - near->begin];
        if (far && far->holds(i))
            return far->y[i - far->begin];
        return y[std::size_t(i)];
    };
    const double firstY = yAt(column.first), lastY = yAt(column.end - 1);
    if (std::isnan(firstY) || std::isnan(lastY))
        return false;
    // The values between the first and the last point, before (a stroke's) and now: those it
    // leaves must lie strictly inside its extent, so that its lowest and highest stay; those it
    // gains are added.
    const ValueExtent& between = stroke.extent;
    ValueExtent now = between;
    const auto leaves = [&](int a, int b) {
        for (int i = a; i < b; ++i) {
            const double v = yAt(i);
            if (!(v > between.minimum && v < between.maximum))
                return false; // an extreme, an infinity or a NaN
        }
        return true;
    };
    const auto gains = [&](int a, int b) {
        for (int i = a; i < b; ++i)
            now.add(yAt(i));
    };
    const int wasFirst = before->first + 1, wasEnd = before->end - 1;
    const int nowFirst = column.first + 1, nowEnd = column.end - 1;
    if (!leaves(wasFirst, std::min(nowFirst, wasEnd)) || !leaves(std::max(nowEnd, wasFirst), wasEnd))
        return false;
    gains(nowFirst, std::min(wasFirst, nowEnd));
    gains(std::max(wasEnd, nowFirst), nowEnd);
    if (now.gap)
        return false; // a NaN came in: the column is cut
    VertexWriter write{y, vertices_};
    write.point(column.first, firstY);
    write.span(now);
    write.point(column.end - 1, lastY);
    return true;
}

void ReducedColumns::edgeFor(const Series& series, const Column& column, const Edge* previous, Edge& edge) const
{
    // Kept as it is while it holds the points a few either side of the end and the one before:
    // enough for the ends a shift by up to a few points gives.
    if (previous && previous->begin >= 0 && previous->begin <= column.end - kEdgeMargin &&
        previous->begin + Edge::kPoints >= column.end + kEdgeMargin) {
        edge = *previous;
        return;
    }
    edge.begin = -1;
    const int n = series.count();
    if (column.end - column.first <= kEdgeColumnPoints || n < Edge::kPoints)
        return;
    // The end went past the previous edge's middle one way: a drag goes on the way it went, so the
    // new edge lies ahead of the end that way (copied again only after many steps); centred when
    // no edge says which way.
    int begin = column.end - Edge::kPoints / 2;
    if (previous && previous->begin >= 0) {
        const int middle = previous->begin + Edge::kPoints / 2;
        if (column.end > middle)
            begin = column.end - kEdgeMargin;
        else if (column.end < middle)
            begin = column.end + kEdgeMargin - Edge::kPoints;
    }
    edge.begin = std::clamp(begin, 0, n - Edge::kPoints);
    const double* x = series.xValues().data() + edge.begin;
    const double* y = series.yValues().data() + edge.begin;
    std::copy(x, x + Edge::kPoints, edge.x);
    std::copy(y, y + Edge::kPoints, edge.y);
}

void ReducedColumns::build(const Series& series, bool withEdges)
{
    const AxisMapper& horizontal = horizontal_;
    columns_.clear();
    vertices_.clear();
    edges_.clear();
    const std::vector<double>& x = series.xValues();
    std::size_t previous = 0; // the first of previousColumns_ that may still be taken
    std::size_t written = 0;  // the first of written_ that may lie in a column still to come
    std::size_t after = 0;    // the first of previousColumns_ that ends after the column's first point
    for (int first = first_; first <= last_;) {
        // The edge of the column before holds the values around this one's first point.
        const bool nearHolds = !edges_.empty() && edges_.back().holds(first);
        const Edge* near = nearHolds ? &edges_.back() : nullptr;
        Column column;
        column.pixel = horizontal.toPixel(near ? near->x[first - near->begin] : x[std::size_t(first)]);
        column.first = first;
        // After a shift by a few points the column ends near where that previous column ended,
        // or the one after it (when the shift went left, that one ended just after the first point).
        while (after < previousColumns_.size() && previousColumns_[after].end <= first)
            ++after;
        const auto edgeAt = [&](std::size_t c) {
            return withEdges && c < previousEdges_.size() && previousEdges_[c].begin >= 0 ? &previousEdges_[c]
                                                                                         : nullptr;
        };
        const Edge* was = edgeAt(after);
        // This column's edge, made in place (most columns of a short series have none).
        edges_.emplace_back();
        Edge& edge = edges_.back();
        near = nearHolds ? &edges_[edges_.size() - 2] : nullptr;
        if (takePrevious(series, first, column.pixel, previous, written, column)) {
            ++columnsTaken_;
            edgeFor(series, column, was, edge);
        } else {
            // Where previous column `c`'s end went when its first point went to this one's.
            const auto shifted = [&](std::size_t c) {
                return previousColumns_[c].end + (first - previousColumns_[c].first);
            };
            column.end = was ? endFromEdge(*was, first, last_, column.pixel, horizontal, shifted(after)) : -1;
            if (column.end < 0 && (was = edgeAt(after + 1)))
                column.end = endFromEdge(*was, first, last_, column.pixel, horizontal, shifted(after + 1));
            if (column.end >= 0) {
                ++endsFromEdges_;
            } else {
                // Columns of a dense run hold about as many points as the one before.
                const int expected = columns_.empty() ? 0 : columns_.back().end - columns_.back().first;
                column.end = columnEnd(series, horizontal, first, last_, expected);
            }
            edgeFor(series, column, was, edge);
            column.vertexBegin = int(vertices_.size());
            if (slidePrevious(series, column, previous, near, &edge))
                ++columnsSlid_;
            else
                appendColumn(series, column.first, column.end, vertices_);
            column.vertexEnd = int(vertices_.size());
        }
        columns_.push_back(column);
        first = column.end;
    }
    edgesValid_ = true;
    mapRows(vertices_.begin(), vertices_.end());
    ++builds_;
}

void ReducedColumns::rebuildColumn(const Series& series, std::size_t c)
{
    Column& column = columns_[c];
    scratch_.clear();
    appendColumn(series, column.first, column.end, scratch_);
    mapRows(scratch_.begin(), scratch_.end());
    const auto begin = vertices_.begin() + column.vertexBegin;
    const int delta = int(scratch_.size()) - (column.vertexEnd - column.vertexBegin);
    if (delta == 0) {
        std::copy(scratch_.begin(), scratch_.end(), begin);
    } else {
        vertices_.erase(begin, vertices_.begin() + column.vertexEnd);
        vertices_.insert(vertices_.begin() + column.vertexBegin, scratch_.begin(), scratch_.end());
        column.vertexEnd += delta;
        for (std::size_t later = c + 1; later < columns_.size(); ++later) {
            columns_[later].vertexBegin += delta;
            columns_[later].vertexEnd += delta;
        }
    }
    ++columnsRebuilt_;
}

std::size_t ReducedColumns::bytes() const
{
    return (columns_.capacity() + previousColumns_.capacity() + stash_.columns.capacity()) * sizeof(Column) +
           (edges_.capacity() + previousEdges_.capacity() + stash_.edges.capacity()) * sizeof(Edge) +
           (vertices_.capacity() + previousVertices_.capacity() + stash_.vertices.capacity() + scratch_.capacity()) *
               sizeof(Vertex) +
           written_.capacity() * sizeof(int);
}

} // namespace kp
