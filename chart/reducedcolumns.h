// The reduced drawing of a line series for one pair of mappers, kept in the series' own terms and
// in rows: per pixel column the points it holds and the vertices it is drawn as (points, each with
// its Y, vertical strokes over the extent of the values between them, and breaks at missing
// values), each with the rows the vertical mapper gives it. Building the columns costs the plot's
// width times log n (a search for each column's end and min/max pyramid queries). Kept from one
// drawing to the next, they are brought up to date by building again only the columns of the
// points whose Y was set since, and by mapping the vertices again when only the vertical range
// changed, so a redraw after a value changed costs the width, not the point count. For another
// horizontal range or plot width they are built again, but a column whose points are still the
// points of one column (a scroll by whole pixels moves most of them so) takes its vertices from
// before without looking at its points. Points added, removed or moved build them all anew.
#pragma once

#include "chart/axismapper.h"
#include "chart/minmaxpyramid.h"

#include <cstdint>
#include <vector>

namespace kp {

class Series;

// A pixel column holding at most this many points has each of them drawn.
constexpr int kDirectPointsPerColumn = 4;

class ReducedColumns
{
public:
    struct Vertex
    {
        enum class Kind : std::uint8_t {
            Point, // the point `index`, whose Y is `y`
            Span,  // a vertical stroke from the topmost to the bottommost row of `extent`
            Cut,   // the line breaks here
        };
        Kind kind = Kind::Cut;
        int index = -1;
        double y = 0.0;
        ValueExtent extent;
        // The rows through the vertical mapper: a point's row (twice), a stroke's topmost and
        // bottommost.
        int low = 0;
        int high = -1;
    };

    struct Column
    {
        int pixel = 0; // the column; every point of it maps there
        int first = 0; // its points, [first, end)
        int end = 0;
        int vertexBegin = 0; // its vertices in vertices(), [vertexBegin, vertexEnd)
        int vertexEnd = 0;
    };

    // Makes the columns those of the points [first, last] of `series`, which `horizontal` maps to
    // pixels that never decrease along the index (a pixel-ordered run, which the caller makes
    // sure of), with rows through `vertical`.
    void update(const Series& series, int first, int last, const AxisMapper& horizontal,
                const AxisMapper& vertical);

    const std::vector<Column>& columns() const { return columns_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    // How many times the columns were built (from nothing, or taking what they were before), how
    // many times a column was built again on its own, and how many columns were taken from the
    // ones before a build, all counted from the start (for tests).
    int builds() const { return builds_; }
    int columnsRebuilt() const { return columnsRebuilt_; }
    int columnsTaken() const { return columnsTaken_; }
    // How many columns were worked out from a previous column whose points were a few more or fewer.
    int columnsSlid() const { return columnsSlid_; }
    // How many columns had their end found among the values kept around a previous column's end,
    // without a search through the series.
    int endsFromEdges() const { return endsFromEdges_; }
    // How many times the columns of the range before last were taken back whole.
    int columnsTakenBack() const { return columnsTakenBack_; }
    // The memory the columns hold, in bytes (for benchmarks).
    std::size_t bytes() const;

    // The X and Y of a few points around a column's end, copied when the column was built: after
    // a shift by a few points the next build finds the column's new end there, and reads the
    // values a slid column gains and leaves, without going out to the series' arrays, where each
    // column's end lies on another page (on a long series those reads are most of a build's time).
    // A new edge lies ahead of the end in the way the ends went, so a drag one way copies it again
    // only every dozen points or so.
    struct Edge
    {
        static constexpr int kPoints = 16;
        Edge() {} // leaves the values unset (not zeroed): only those `begin` says were copied are read
        int begin = -1; // the points [begin, begin + kPoints); -1 when none are kept
        double x[kPoints];
        double y[kPoints];
        bool holds(int i) const { return begin >= 0 && i >= begin && i < begin + kPoints; }
    };

private:
    // `withEdges`: the previousEdges_ hold the values around the previous columns' ends.
    void build(const Series& series, bool withEdges);
    // When the column that starts at `first` (at `pixel`) holds the very points of one of the
    // previous columns, none of them set since, takes that column's vertices as they are and
    // sets the column's end; `previous` and `written` move along previousColumns_ and written_.
    bool takePrevious(const Series& series, int first, int pixel, std::size_t& previous, std::size_t& written,
                      Column& column);
    // When `column` (its points known) holds the points of a previous column (near `previous`) but
    // for a few at either end, none set since, and neither has a NaN point: appends its vertices,
    // worked out from that column's, and returns true. That is when each value the column no
    // longer holds between its first and last point lies strictly inside the previous stroke's
    // extent (so its lowest and highest are still there); the values it gains are added.
    // `near` and `far` are the edges kept around the column's first point and around its end,
    // where its values are read from when they hold them.
    bool slidePrevious(const Series& series, const Column& column, std::size_t previous, const Edge* near,
                       const Edge* far);
    // Makes `edge` the one kept for a column built now: the previous one when it still
    // holds a few points either side of it, else copied from the series (none for a short column).
    void edgeFor(const Series& series, const Column& column, const Edge* previous, Edge& edge) const;
    void mapRows(std::vector<Vertex>::iterator begin, std::vector<Vertex>::iterator end) const;
    // Builds column `c` again from the points, and moves the later columns' vertices when their
    // number changed.
    void rebuildColumn(const Series& series, std::size_t c);

    // What the columns were built for.
    const Series* series_ = nullptr;
    std::uint64_t pointsVersion_ = 0;
    int first_ = 0;
    int last_ = -1;
    AxisMapper horizontal_;
    AxisMapper vertical_;
    bool valid_ = false;

    std::vector<Column> columns_;
    std::vector<Vertex> vertices_;
    std::vector<Vertex> scratch_;
    std::vector<int> written_; // the points set since the columns were built, in ascending order
    // The columns before a build for another range, while it may take from them.
    std::vector<Column> previousColumns_;
    std::vector<Vertex> previousVertices_;
    // edges_[c]: the values around the end of columns_[c]; previousEdges_ likewise for
    // previousColumns_. The edges_ are dropped when a point is set while the range stays.
    std::vector<Edge> edges_;
    std::vector<Edge> previousEdges_;
    bool edgesValid_ = false;
    // The columns of the range shown before the present one, while nothing has changed since they
    // were built: going back to that range (a zoom undone, a scroll back) takes them back whole,
    // with the values kept around their ends, so the step after that one finds its ends there too.
    struct Stash
    {
        bool valid = false;
        std::uint64_t version = 0; // the points' version they hold for
        int first = 0;
        int last = -1;
        AxisMapper horizontal;
        AxisMapper vertical;
        std::vector<Column> columns;
        std::vector<Vertex> vertices;
        std::vector<Edge> edges;
        bool edgesValid = false;
    };
    Stash stash_;
    int columnsTakenBack_ = 0;
    int builds_ = 0;
    int columnsRebuilt_ = 0;
    int columnsTaken_ = 0;
    int columnsSlid_ = 0;
    int endsFromEdges_ = 0;
};

} // namespace kp
