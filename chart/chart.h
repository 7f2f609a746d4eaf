// The chart widget: owns its series and its two axes, keeps its last complete drawing as an image
// (an expose only shows that image), and raises the mouse-move, after-paint and click-series
// signals. Layout and drawing are its renderer's (see ChartRenderer): a complete redraw composes
// the cached layer, the now line, the point series and the after-paint overlay, so it costs the
// same whatever the number of points, and moving a marker inside the ranges leaves the layer as it
// is. Zoom by dragging a rectangle with the left button (dragging up-left goes back to the
// automatic ranges; a click or a tiny drag changes nothing), by the wheel around the pointer, or
// with the keys while the chart has the focus: "+" and "-" around the plot's middle, Backspace one
// zoom back (chart/zoomstep.h); scroll by dragging with the right button. Assistive technology reads
// it as a chart (chart/chartaccessible.h): its title, a description, and the readout as its value; a
// keyboard cursor (chart/chartkeycursor.h) moves the readout as the pointer does.
#pragma once

#include "chart/axis.h"
#include "chart/canvas.h"
#include "chart/chartlayout.h"
#include "chart/chartlook.h"
#include "chart/chartrenderer.h"
#include "chart/series.h"
#include "chart/zoomstep.h"
#include "platform/formatsettings.h"

#include <QImage>
#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kp {

class Chart : public QWidget
{
    Q_OBJECT

public:
    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    // Number texts of the axis labels use these (default FormatSettings::system()).
    void setFormatSettings(const FormatSettings& settings);
    const FormatSettings& formatSettings() const { return format_; }

    // Adds a series at the end of the list; the chart owns it. Returns the series.
    Series* addSeries(std::unique_ptr<Series> series);
    template <class T> T* addSeries(std::unique_ptr<T> series)
    {
        return static_cast<T*>(addSeries(std::unique_ptr<Series>(std::move(series))));
    }
    // Removes the series and destroys it; the series after it move up one index. Nothing happens
    // for a series that is not this chart's.
    void removeSeries(Series* series);
    int seriesCount() const { return int(series_.size()); }
    // Series i; throws ListIndexError("List index out of bounds (%d)") when out of range.
    Series* series(int i) const;

    Axis& bottomAxis() { return bottom_; }
    Axis& leftAxis() { return left_; }
    const Axis& bottomAxis() const { return bottom_; }
    const Axis& leftAxis() const { return left_; }

    const ChartLook& look() const { return look_; }
    void setBackgroundColor(TColor color);
    void setView3D(bool view3D);
    void setBackWallClear(bool clear);
    void setTitle(const QStringList& lines);

    // The now line (chart/nowline.h): a thin vertical line at X, or none. Not a series: no legend
    // row, no hit, no part in the ranges. Setting it redraws; the cached layer stays as it is.
    void setNowLine(std::optional<double> x);
    std::optional<double> nowLine() const { return nowLine_; }
    void setNowLineColor(TColor color);
    TColor nowLineColor() const { return nowLineColor_; }

    // The plot area of the last layout (the axes run along its left and bottom edges).
    QRect plotRect() const;

    // The pointer position read from the system now, in client pixels, converted by the
    // series' axes.
    QPointF cursorValues(const Series& series) const;
    // The series' point or segment under the system pointer now, or -1.
    int hitTest(const Series& series) const;
    // The same rule at a given client pixel.
    int hitTestAt(const Series& series, QPoint clientPixel) const;

    // The pointer's stand-in, for the keyboard cursor: mouseMoved is raised as for a pointer at
    // `pixel`, and while its handlers run the pointer queries (cursorValues, hitTest) answer for
    // that pixel instead of the system pointer.
    void movePointerTo(QPoint pixel, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // What assistive technology reads as the chart's value (chart/chartaccessible.h): the readout
    // at the pointer or at the keyboard cursor, as a text and as a number (NaN: none). Each call
    // announces a change of the value.
    void setAccessibleReadout(const QString& text, double value = std::numeric_limits<double>::quiet_NaN());
    const QString& accessibleReadoutText() const { return readoutText_; }
    double accessibleReadoutValue() const { return readoutValue_; }

    // A complete redraw at once; afterDraw is raised inside the call.
    void repaintNow();
    // One complete redraw later from the event loop (calls collapse into one).
    void markForRepaint();
    bool isRepaintPending() const { return redrawPending_; }
    // Back to automatic ranges on both axes; the zoom history is emptied.
    void undoZoom();
    bool isZoomed() const { return !bottom_.isAutomatic() || !left_.isAutomatic(); }
    // One zoom of the bottom axis around the value at the client pixel column x: factor > 1
    // narrows the range, < 1 widens it (up to the automatic range). The wheel and the zoom keys
    // take this way; each step that changes the range can be stepped back.
    void zoomAround(int x, double factor);
    // Back to the ranges before the newest zoom (drag, wheel or key); false when there was none.
    bool stepBackZoom();
    // How many zooms stepBackZoom() can take back.
    int zoomSteps() const { return zoomHistory_.size(); }

    // A complete redraw into a new image of the chart's size at the given resolution and device
    // pixel ratio (the image holds size() times the ratio pixels; the kept image is not touched);
    // raises afterDraw.
    QImage renderImage(qreal dpi = 96, qreal devicePixelRatio = 1.0);
    // The chart without what belongs to the moment: a complete redraw like renderImage() but
    // without the point series (the markers) and without raising afterDraw (no overlay). For
    // exports.
    QImage renderPlainImage(qreal dpi = 96, qreal devicePixelRatio = 1.0);
    // The kept image of the last complete redraw.
    const QImage& keptImage() const { return kept_; }
    // How many times the cached layer has been drawn (for tests and benchmarks).
    int layerBuildCount() const { return renderer_.layerBuildCount(); }
    // The memory the chart holds beside its series' points and its images, in bytes (for
    // benchmarks): the series' pyramids and stride indexes, and what the drawing keeps per column.
    struct ExtraMemory
    {
        std::size_t pyramids = 0;
        std::size_t strideIndexes = 0;
        std::size_t keptColumns = 0;
    };
    ExtraMemory extraMemory() const;

signals:
    void mouseMoved(Qt::KeyboardModifiers modifiers, int x, int y);
    void afterDraw(kp::Canvas& canvas);
    void clickSeries(kp::Series* series, int valueIndex, Qt::MouseButton button,
                     Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class Axis;
    friend class Series;

    // Lays out for the widget's size when no layout has been made for it yet.
    void ensureLayout() const;
    // The mapper of the last layout for the axis.
    const AxisMapper& axisMapper(const Axis& axis) const;
    // What the renderer draws: the widget's size, look, axes and series.
    ChartRenderer::Scene scene() const;
    // A complete redraw into the image, with the after-paint overlay.
    void drawComplete(QImage& image);
    // A series tells what changed: a look change redraws the layer; a change of points does
    // when the series is drawn in the layer or labels the bottom axis.
    void seriesChanged(const Series* series, Series::Change what);
    void redrawKept();
    QImage newImage(qreal dpi, qreal devicePixelRatio) const;
    // After a setting changed: the layout may change too.
    void settingChanged();
    // After an axis range was set or made automatic: laid out again at once.
    void rangeChanged();
    void scrollBy(QPoint delta);
    void zoomTo(const QRect& pixels);
    // The zoom keys; false for any other key.
    bool zoomByKey(const QKeyEvent& event);
    AxisRanges currentRanges() const;
    // Where the pointer queries look: the keyboard cursor's pixel while it moves the readout, else
    // the system pointer.
    QPoint pointerPixel() const;

    FormatSettings format_;
    std::vector<std::unique_ptr<Series>> series_;
    Axis bottom_;
    Axis left_;
    ChartLook look_;
    std::optional<double> nowLine_;
    TColor nowLineColor_ = kNowLineColor;
    quint64 lookVersion_ = 0;   // settings, looks, titles and the series list
    quint64 pointsVersion_ = 0; // points of the series drawn in the layer
    // Laid out on demand by const queries (plotRect, mappers, hit tests): a cache of the model.
    mutable ChartRenderer renderer_;
    bool redrawPending_ = true;
    bool drawing_ = false; // inside a complete redraw (afterDraw handlers run then)
    QImage kept_;
    std::optional<QPoint> pointerStandIn_; // set while movePointerTo raises mouseMoved
    QString readoutText_;
    double readoutValue_ = std::numeric_limits<double>::quiet_NaN();

    enum class Drag { None, Zoom, Scroll };
    Drag drag_ = Drag::None;
    QPoint dragStart_;
    QPoint dragLast_;
    ZoomHistory zoomHistory_;
};

} // namespace kp
