// The chart's drawing, apart from the widget: lays the chart out for a paint device (geometry,
// the axes' ranges and their value<->pixel mappers), keeps what only points, settings and ranges
// change (background, title, legend, axes and the line series up to the first point series) as a
// cached layer, and composes a complete redraw from that layer, the now line, the point series and
// an overlay.
// Drawing a line series leaves a per-column memo for it here, which the hit tests are handed, and
// keeps its reduced columns for the next drawing.
#pragma once

#include "chart/axismapper.h"
#include "chart/chartlayout.h"
#include "chart/chartlook.h"
#include "chart/columnmemo.h"
#include "chart/nowline.h"
#include "chart/reducedcolumns.h"

#include <QImage>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;
class QPaintDevice;

namespace kp {

class Axis;
class Series;

class ChartRenderer
{
public:
    // What the chart shows, as the widget holds it.
    struct Scene
    {
        QSize size;
        const ChartLook* look = nullptr;
        const Axis* bottom = nullptr;
        const Axis* left = nullptr;
        std::vector<const Series*> series;
        quint64 lookVersion = 0;   // settings, looks, titles and the series list
        quint64 pointsVersion = 0; // points of the series drawn in the layer
        // Drawn over the layer, under the series after it.
        std::optional<NowLine> nowLine;
        // false: the point series (markers of the moment) are left out of the drawing; the ranges
        // still count them, so the rest lies where it does on the screen.
        bool pointSeries = true;
    };

    ChartRenderer();

    // Computes the layout (again only when the size, the resolution or the look changed) and both
    // axes' ranges and mappers for a paint device of the scene's size.
    void layOut(const Scene& scene, const QPaintDevice& device);
    bool isLaidOut() const { return laidOut_; }
    // An axis range changed: the ranges and mappers are computed again on the next layout.
    void rangesChanged() { laidOut_ = false; }
    // The size changed: the geometry is computed again too.
    void sizeChanged();

    const ChartLayout& layout() const { return layout_; }
    const AxisMapper& horizontal() const { return horizontal_; }
    const AxisMapper& vertical() const { return vertical_; }

    // A complete redraw into `image`: lays out for it, draws the layer again when it is out of
    // date, then the series over it, then `overlay`.
    void draw(QImage& image, const Scene& scene, const std::function<void(QPainter&)>& overlay);

    // The index of the first point series (everything before it is drawn in the layer).
    static int overlayFrom(const std::vector<const Series*>& series);
    // The series whose labels the cached layer's bottom axis shows (none: numbers).
    const std::vector<const Series*>& layerLabelSources() const { return layerKey_.labelSources; }
    // How many times the cached layer has been drawn.
    int layerBuildCount() const { return layerBuilds_; }
    // What the last drawing of the series found per column, or nullptr.
    const ColumnMemo* columnMemo(const Series& series) const;
    // Drops what was kept for a series that is going away.
    void forgetSeries(const Series* series);
    // The memory the line series' kept columns and column records hold, in bytes (for benchmarks).
    std::size_t keptColumnBytes() const;

private:
    // What the cached layer was drawn for; a complete redraw draws it again when any part differs.
    struct LayerKey
    {
        QSize pixels;
        qreal devicePixelRatio = 1.0;
        int dotsPerMeterX = 0;
        int dotsPerMeterY = 0;
        AxisMapper horizontal;
        AxisMapper vertical;
        std::vector<const Series*> labelSources;
        int overlayFrom = 0; // the first series drawn over the layer
        quint64 lookVersion = 0;
        quint64 pointsVersion = 0;
        bool operator==(const LayerKey&) const = default;
    };
    // What the plot geometry was computed for.
    struct GeometryKey
    {
        QSize size;
        int dpiX = 0;
        int dpiY = 0;
        quint64 lookVersion = 0;
        bool operator==(const GeometryKey&) const = default;
    };

    void drawLayer(const LayerKey& key, const Scene& scene);
    void paintSeriesAt(QPainter& painter, const Series& series);

    ChartLayout layout_;
    AxisMapper horizontal_;
    AxisMapper vertical_;
    bool laidOut_ = false; // ranges and mappers (and the geometry below) are current
    bool geometryValid_ = false;
    GeometryKey geometryKey_;
    QImage layer_;
    LayerKey layerKey_;
    int layerBuilds_ = 0;
    // Per line series: what its last drawing found per column, and its reduced columns.
    struct LineCache
    {
        ColumnMemo memo;
        ReducedColumns columns;
    };
    std::unordered_map<const Series*, LineCache> lineCaches_;
};

} // namespace kp
