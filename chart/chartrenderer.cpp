/*
 * Splits drawing into a cached layer image and what is composed over it on each draw. layOut has
 * to come first, because it sets the layout and the two mappers that the layer's key and the
 * painting read. draw then compares that key with the one the layer was made for, redraws the
 * layer on a difference, copies it into the image and paints the rest on top. Line series in
 * either stage share one cache entry per series, which columnMemo reads afterwards.
 */
#include "chart/chartrenderer.h"

#include "chart/autorange.h"
#include "chart/axis.h"
#include "chart/chartpainter.h"
#include "chart/series.h"
#include "chart/seriespainter.h"

#include <QPainter>
#include <cstring>

namespace kp {

ChartRenderer::ChartRenderer()
{
    vertical_.vertical = true;
}

void ChartRenderer::sizeChanged()
{
    laidOut_ = false;
    geometryValid_ = false;
}

void ChartRenderer::layOut(const Scene& scene, const QPaintDevice& device)
{
    const GeometryKey geometry{scene.size, device.logicalDpiX(), device.logicalDpiY(), scene.lookVersion};
    // Legend texts are read only in this branch, so a changed text shows up only with a new
    // lookVersion.
    if (!geometryValid_ || geometry != geometryKey_) {
        QStringList legendTexts;
        for (const Series* s : scene.series)
            legendTexts << s->legendText();
        layout_ = computeLayout(scene.size, *scene.look, scene.bottom->look_, scene.left->look_, legendTexts,
                                device);
        geometryKey_ = geometry;
        geometryValid_ = true;
    }
    const QRect& plot = layout_.plot;
    const Axis& bottom = *scene.bottom;
    const Axis& left = *scene.left;
    // Automatic ranges need the finished plot size, passed as its last pixel offset: 399 for a
    // plot 400 wide. They are computed on each call, even when the geometry is reused.
    const ValueRange xRange = bottom.automatic_ ? autoRange(scene.series, false, plot.width() - 1)
                                                : ValueRange{bottom.fixedMin_, bottom.fixedMax_};
    const ValueRange yRange = left.automatic_ ? autoRange(scene.series, true, plot.height() - 1)
                                              : ValueRange{left.fixedMin_, left.fixedMax_};
    horizontal_ = horizontalMapper(plot, xRange.minimum, xRange.maximum);
    vertical_ = verticalMapper(plot, yRange.minimum, yRange.maximum);
    laidOut_ = true;
}

int ChartRenderer::overlayFrom(const std::vector<const Series*>& series)
{
    // For line, line, point, line this gives 2: the last line is drawn over the layer too, which
    // keeps the series order.
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (series[i]->kind() == Series::Kind::Point)
            return int(i);
    }
    return int(series.size());
}

const ColumnMemo* ChartRenderer::columnMemo(const Series& series) const
{
    const auto found = lineCaches_.find(&series);
    return found == lineCaches_.end() ? nullptr : &found->second.memo;
}

void ChartRenderer::forgetSeries(const Series* series)
{
    // Entries are keyed by address, so a new series at the same address would otherwise find this
    // one's entry.
    lineCaches_.erase(series);
    // The layer's key names the series it was drawn for: it is drawn again.
    layer_ = QImage();
}

std::size_t ChartRenderer::keptColumnBytes() const
{
    std::size_t total = 0;
    for (const auto& [series, cache] : lineCaches_)
        total += cache.memo.bytes() + cache.columns.bytes();
    return total;
}

void ChartRenderer::paintSeriesAt(QPainter& painter, const Series& series)
{
    if (series.kind() != Series::Kind::Line) {
        paintSeries(painter, series, horizontal_, vertical_, layout_.plot);
        return;
    }
    LineCache& cache = lineCaches_[&series];
    paintSeries(painter, series, horizontal_, vertical_, layout_.plot, &cache.memo, &cache.columns);
}

void ChartRenderer::draw(QImage& image, const Scene& scene, const std::function<void(QPainter&)>& overlay)
{
    layOut(scene, image);
    // Built after layOut because it holds the mappers: new points in an overlay series leave the
    // layer alone unless they shift an automatic range.
    const LayerKey key{image.size(),
                       image.devicePixelRatio(),
                       image.dotsPerMeterX(),
                       image.dotsPerMeterY(),
                       horizontal_,
                       vertical_,
                       bottomLabelSources(scene.series),
                       overlayFrom(scene.series),
                       scene.lookVersion,
                       scene.pointsVersion};
    if (layer_.isNull() || key != layerKey_)
        drawLayer(key, scene);

    // The layer has the image's size, format and resolution: one copy of its bytes.
    if (image.size() == layer_.size() && image.format() == layer_.format() &&
        image.bytesPerLine() == layer_.bytesPerLine())
        std::memcpy(image.bits(), layer_.constBits(), std::size_t(layer_.sizeInBytes()));
    else
        image = layer_.copy();

    // Opened only after the copy, since the assignment above may replace the image's pixel data.
    QPainter painter(&image);
    if (scene.nowLine)
        paintNowLine(painter, *scene.nowLine, horizontal_, layout_.plot);
    for (std::size_t i = std::size_t(key.overlayFrom); i < scene.series.size(); ++i) {
        if (scene.pointSeries || scene.series[i]->kind() != Series::Kind::Point)
            paintSeriesAt(painter, *scene.series[i]);
    }
    if (overlay)
        overlay(painter);
}

void ChartRenderer::drawLayer(const LayerKey& key, const Scene& scene)
{
    QImage layer(key.pixels, QImage::Format_ARGB32_Premultiplied);
    // With the image's ratio and resolution, layer and overlay share logical coordinates: at ratio
    // 2, 800 pixels are 400 units.
    layer.setDevicePixelRatio(key.devicePixelRatio);
    layer.setDotsPerMeterX(key.dotsPerMeterX);
    layer.setDotsPerMeterY(key.dotsPerMeterY);
    {
        // The inner scope ends the painter before the layer is moved from.
        QPainter painter(&layer);
        paintBackground(painter, *scene.look, layout_);
        paintTitle(painter, *scene.look, layout_);
        paintLegend(painter, *scene.look, scene.series, layout_);
        paintAxes(painter, *scene.bottom, *scene.left, key.labelSources, layout_);
        for (int i = 0; i < key.overlayFrom; ++i)
            paintSeriesAt(painter, *scene.series[std::size_t(i)]);
    }
    layer_ = std::move(layer);
    layerKey_ = key;
    ++layerBuilds_;
}

} // namespace kp
