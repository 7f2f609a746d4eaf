// A long line series drawn for reading: where each pixel column holds more than the series'
// summary span of X (chart/lineseries.h), a column shows the mean of its values as a vertex of the
// line and its highest value as a short mark in the colour the series gives that value; a column
// of missing values only breaks the line. The columns are those of the reduced drawing
// (chart/reducedcolumns.h), kept from one drawing to the next; each column's mean comes from the
// series' sums of Y and its highest from the extents the reduction found, so a redraw costs the
// plot's width, not the point count. Below the span the series is drawn point by point as before.
#pragma once

#include "chart/axismapper.h"
#include "chart/seriespainter.h"

#include <QColor>
#include <QRect>
#include <vector>

namespace kp {

class LineSeries;
class Series;
class ReducedColumns;

// Rows a highest-value mark covers, downwards from the value's row.
constexpr int kHighestMarkRows = 3;

// Whether the series is drawn summarised through `horizontal`: a line series in ascending X with a
// summary span, whose pixel column holds more than that span.
bool drawnSummarised(const Series& series, const AxisMapper& horizontal);

struct SummarisedLine
{
    SeriesPolyline means;           // the column means, broken at columns without values
    std::vector<QRect> marks;       // one per column with values, at its highest value
    std::vector<QColor> markColors; // marks[k]'s colour
};

// The geometry of the summarised drawing; the columns are reduced in `kept` when it is given.
SummarisedLine summarisedLine(const LineSeries& series, const AxisMapper& horizontal,
                              const AxisMapper& vertical, ReducedColumns* kept = nullptr);

// The hit test on the drawn mean line: the first point of P's pixel column (or of the column left
// of it when P's holds no points) when P is a vertex of the line or lies on one of its segments
// there (see onSegment in chart/hittest.h); -1 otherwise. O(log n).
int hitTestSummarisedLine(const Series& series, const AxisMapper& horizontal, const AxisMapper& vertical,
                          QPoint p);

} // namespace kp
