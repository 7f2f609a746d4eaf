/*
 * Shows series as a ready-made image and turns mouse, wheel and key input into new axis ranges.
 * Changes to the model set one pending flag and, where the cached layer is affected, also raise a
 * version counter or notify the renderer; the next paint event redraws the kept image if needed
 * and copies it to the widget. Queries such as hit tests first make sure that a layout exists, so
 * they also work before the first paint. Zooming and scrolling both write fixed limits into the
 * axes and switch off their automatic flag, but only zooms save the earlier ranges for stepping
 * back.
 */
#include "chart/chart.h"

#include "chart/autorange.h"
#include "chart/chartaccessible.h"
#include "chart/hittest.h"
#include "platform/failure.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace kp {
namespace {

constexpr int kDefaultFontPoints = 8;
constexpr const char* kDefaultFace = "Arial";
constexpr double kMetersPerInch = 0.0254;
constexpr int kMinZoomPixels = 16; // a zoom rectangle at least this wide and high zooms

} // namespace

Chart::Chart(QWidget* parent)
    : QWidget(parent), format_(FormatSettings::system()), bottom_(this, Axis::Position::Bottom),
      left_(this, Axis::Position::Left)
{
    look_.titleFont = makeFont(QString::fromLatin1(kDefaultFace), kDefaultFontPoints);
    look_.legendFont = look_.titleFont;
    // Without tracking, Qt sends move events only while a button is held, and mouseMoved would
    // stay silent on plain hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus); // the zoom keys
    // Qt no longer clears the background before paintEvent(), so the kept image has to cover the
    // whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    installChartAccessibility();
}

Chart::~Chart() = default;

void Chart::setFormatSettings(const FormatSettings& settings)
{
    format_ = settings;
    settingChanged();
}

Series* Chart::addSeries(std::unique_ptr<Series> series)
{
    Series* added = series.get();
    // The number comes from the count before the insert: an unnamed series added to a list of two
    // becomes "Series3".
    if (added->name().isEmpty())
        added->name_ = QStringLiteral("Series%1").arg(series_.size() + 1);
    added->chart_ = this;
    series_.push_back(std::move(series));
    settingChanged();
    return added;
}

void Chart::removeSeries(Series* series)
{
    const auto found = std::ranges::find_if(series_, [series](const auto& s) { return s.get() == series; });
    if (found == series_.end())
        return;
    // What the renderer found for it goes with it: a series made later at the same address starts
    // afresh.
    renderer_.forgetSeries(series);
    // Erasing destroys the series, so the caller's pointer dangles from here on.
    series_.erase(found);
    settingChanged();
}

Series* Chart::series(int i) const
{
    if (i < 0 || i >= seriesCount())
        throw ListIndexError(i);
    return series_[std::size_t(i)].get();
}

void Chart::setBackgroundColor(TColor color)
{
    look_.backgroundColor = color;
    settingChanged();
}

void Chart::setView3D(bool view3D)
{
    look_.view3D = view3D;
    settingChanged();
}

void Chart::setBackWallClear(bool clear)
{
    look_.backWallClear = clear;
    settingChanged();
}

void Chart::setTitle(const QStringList& lines)
{
    look_.title = lines;
    settingChanged();
    // The title serves as the accessible name when no other was set, so a new title is announced
    // as a new name.
    announceChartChange(*this, QAccessible::NameChanged);
}

void Chart::setNowLine(std::optional<double> x)
{
    nowLine_ = x;
    // Leaving both version counters alone is what keeps the cached layer in use; settingChanged()
    // here would force it to be drawn again.
    markForRepaint();
}

void Chart::setNowLineColor(TColor color)
{
    nowLineColor_ = color;
    markForRepaint();
}

QRect Chart::plotRect() const
{
    ensureLayout();
    return renderer_.layout().plot;
}

QPointF Chart::cursorValues(const Series& /*series*/) const
{
    // Every series is shown on the bottom and the left axis.
    const QPoint pixel = pointerPixel();
    return {bottom_.calcPosPoint(pixel.x()), left_.calcPosPoint(pixel.y())};
}

int Chart::hitTest(const Series& series) const
{
    return hitTestAt(series, pointerPixel());
}

QPoint Chart::pointerPixel() const
{
    return pointerStandIn_ ? *pointerStandIn_ : mapFromGlobal(QCursor::pos());
}

void Chart::movePointerTo(QPoint pixel, Qt::KeyboardModifiers modifiers)
{
    struct Reset
    {
        std::optional<QPoint>& standIn;
        ~Reset() { standIn.reset(); }
    } reset{pointerStandIn_};
    pointerStandIn_ = pixel;
    emit mouseMoved(modifiers, pixel.x(), pixel.y());
}

int Chart::hitTestAt(const Series& series, QPoint clientPixel) const
{
    ensureLayout();
    return hitTestSeries(series, renderer_.horizontal(), renderer_.vertical(), clientPixel,
                         renderer_.columnMemo(series));
}

void Chart::settingChanged()
{
    ++lookVersion_;
    markForRepaint();
}

void Chart::seriesChanged(const Series* series, Series::Change what)
{
    if (what == Series::Change::Look) {
        ++lookVersion_;
    } else if (std::ranges::find(renderer_.layerLabelSources(), series) !=
               renderer_.layerLabelSources().end()) {
        ++pointsVersion_;
    } else {
        // The layer holds the series before the first point series.
        for (const auto& s : series_) {
            // With a point series at index 1, new points in series 0 raise the counter, while
            // those in series 1 or 2 do not, unless that series labels the bottom axis and was
            // caught above.
            if (s->kind() == Series::Kind::Point)
                break;
            if (s.get() == series) {
                ++pointsVersion_;
                break;
            }
        }
    }
    markForRepaint();
}

void Chart::rangeChanged()
{
    renderer_.rangesChanged();
    markForRepaint();
    announceChartChange(*this, QAccessible::DescriptionChanged); // the range shown is described
}

void Chart::markForRepaint()
{
    // Already pending: an update is on its way (or the first show / a resize paints anyway), so
    // adding many points costs no more than a flag test each.
    if (redrawPending_)
        return;
    redrawPending_ = true;
    update();
}

void Chart::repaintNow()
{
    // An afterDraw handler may call this while the image is still being painted; a nested redraw
    // is avoided by leaving a pending one instead.
    if (drawing_) {
        markForRepaint();
        return;
    }
    // Drawn even when the widget is hidden, so keptImage() is up to date and afterDraw has been
    // raised on return.
    redrawKept();
    if (isVisible())
        repaint();
}

void Chart::undoZoom()
{
    // Emptied because a later stepBackZoom() would otherwise return to ranges from before this
    // reset.
    zoomHistory_.clear();
    bottom_.automatic_ = true;
    left_.automatic_ = true;
    rangeChanged();
}

QImage Chart::renderImage(qreal dpi, qreal devicePixelRatio)
{
    QImage image = newImage(dpi, devicePixelRatio);
    drawComplete(image);
    return image;
}

QImage Chart::renderPlainImage(qreal dpi, qreal devicePixelRatio)
{
    QImage image = newImage(dpi, devicePixelRatio);
    ChartRenderer::Scene plain = scene();
    plain.pointSeries = false;
    // Goes to the renderer directly with an empty callback instead of through drawComplete(), so
    // no afterDraw handler runs.
    renderer_.draw(image, plain, {});
    return image;
}

Chart::ExtraMemory Chart::extraMemory() const
{
    ExtraMemory memory;
    for (const auto& s : series_) {
        memory.pyramids += s->pyramidBytes();
        memory.strideIndexes += s->strideIndexBytes();
    }
    memory.keptColumns = renderer_.keptColumnBytes();
    return memory;
}

void Chart::ensureLayout() const
{
    if (!renderer_.isLaidOut())
        renderer_.layOut(scene(), *this);
}

const AxisMapper& Chart::axisMapper(const Axis& axis) const
{
    ensureLayout();
    return axis.isVertical() ? renderer_.vertical() : renderer_.horizontal();
}

ChartRenderer::Scene Chart::scene() const
{
    // The scene borrows pointers to the look, axes and series, so it must not outlive the chart or
    // the removal of a series.
    ChartRenderer::Scene scene{size(), &look_, &bottom_, &left_, {}, lookVersion_, pointsVersion_, {}, true};
    if (nowLine_)
        scene.nowLine = NowLine{*nowLine_, nowLineColor_};
    scene.series.reserve(series_.size());
    for (const auto& s : series_)
        scene.series.push_back(s.get());
    return scene;
}

QImage Chart::newImage(qreal dpi, qreal devicePixelRatio) const
{
    // An empty widget still gets one logical pixel, since a painter cannot work on a null image.
    // At ratio 1.5, a size of 200 x 100 becomes 300 x 150 pixels.
    const QSize pixels = size().expandedTo(QSize(1, 1)) * devicePixelRatio;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // 96 dpi becomes 3780 dots per metre, which Canvas::dpi() reads back as 96; this is how the
    // requested resolution reaches the font sizes.
    const int dotsPerMeter = qRound(dpi / kMetersPerInch);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

void Chart::drawComplete(QImage& image)
{
    drawing_ = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{drawing_};
    renderer_.draw(image, scene(), [this](QPainter& painter) {
        // A new Canvas resets the painter, so handlers start from its defaults whatever the
        // renderer left set.
        Canvas canvas(painter);
        emit afterDraw(canvas);
    });
}

void Chart::redrawKept()
{
    const qreal ratio = devicePixelRatioF();
    // The old image is reused while size and pixel ratio match; a resize or a move to a screen
    // with another ratio needs a new one.
    if (kept_.isNull() || kept_.size() != size().expandedTo(QSize(1, 1)) * ratio ||
        kept_.devicePixelRatio() != ratio)
        kept_ = newImage(logicalDpiY(), ratio);
    redrawPending_ = false; // changes made by afterDraw handlers mark it again
    drawComplete(kept_);
}

void Chart::paintEvent(QPaintEvent* /*event*/)
{
    const qreal ratio = devicePixelRatioF();
    if (redrawPending_ || kept_.isNull() || kept_.size() != size().expandedTo(QSize(1, 1)) * ratio)
        redrawKept();
    QPainter painter(this);
    painter.drawImage(0, 0, kept_);
    // Painted on the widget and not into kept_, so the band disappears with the next paint and
    // never costs a redraw of the chart.
    if (drag_ == Drag::Zoom && dragLast_ != dragStart_) {
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(dragStart_, dragLast_).normalized());
    }
}

void Chart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    renderer_.sizeChanged();
    redrawPending_ = true;
}

void Chart::mousePressEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    // Searches from the last series back and reports only the first hit, so the later series wins
    // where two overlap. The break directly after the emit also keeps the loop off a list that a
    // handler may have changed.
    for (int i = seriesCount() - 1; i >= 0; --i) {
        Series* s = series_[std::size_t(i)].get();
        const int index = hitTestAt(*s, pixel);
        if (index >= 0) {
            emit clickSeries(s, index, event->button(), event->modifiers(), pixel.x(), pixel.y());
            break;
        }
    }
    if (event->button() == Qt::LeftButton)
        drag_ = Drag::Zoom;
    else if (event->button() == Qt::RightButton)
        drag_ = Drag::Scroll;
    else
        return;
    dragStart_ = dragLast_ = pixel;
}

void Chart::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    if (drag_ == Drag::Scroll) {
        // Scrolling applies only the step since the last event, so dragLast_ has to follow each
        // time; a zoom drag measures from the fixed dragStart_.
        scrollBy(pixel - dragLast_);
        dragLast_ = pixel;
    } else if (drag_ == Drag::Zoom) {
        dragLast_ = pixel;
        update(); // the rubber band over the kept image
    }
    // Raised after the scroll, so handlers that ask for cursorValues() get values for the shifted
    // ranges.
    emit mouseMoved(event->modifiers(), pixel.x(), pixel.y());
}

void Chart::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    if (drag_ == Drag::Zoom && event->button() == Qt::LeftButton) {
        drag_ = Drag::None;
        // Zooming needs 16 pixels both ways, undoing only on the longer side: a span of (20, 10)
        // does nothing, while (-5, -20) undoes.
        const QPoint span = pixel - dragStart_;
        // Down-right zooms; up-left undoes every zoom; a click or a short drag keeps the ranges.
        if (span.x() >= kMinZoomPixels && span.y() >= kMinZoomPixels)
            zoomTo(QRect(dragStart_, pixel));
        else if (span.x() < 0 && span.y() < 0 && std::max(-span.x(), -span.y()) >= kMinZoomPixels &&
                 isZoomed())
            undoZoom();
        // Removes the rubber band even when the ranges stayed as they were.
        update();
    } else if (drag_ == Drag::Scroll && event->button() == Qt::RightButton) {
        drag_ = Drag::None;
    }
}

void Chart::zoomTo(const QRect& pixels)
{
    ensureLayout();
    const AxisMapper h = renderer_.horizontal();
    const AxisMapper v = renderer_.vertical();
    // Saved before the flags below change, or stepping back could not restore an automatic axis.
    zoomHistory_.push(currentRanges());
    bottom_.automatic_ = false;
    bottom_.fixedMin_ = h.toValue(pixels.left());
    bottom_.fixedMax_ = h.toValue(pixels.right());
    left_.automatic_ = false;
    // Pixel rows grow downwards while values grow upwards, so the bottom edge gives the minimum.
    left_.fixedMin_ = v.toValue(pixels.bottom());
    left_.fixedMax_ = v.toValue(pixels.top());
    rangeChanged();
}

void Chart::scrollBy(QPoint delta)
{
    ensureLayout();
    const AxisMapper h = renderer_.horizontal();
    const AxisMapper v = renderer_.vertical();
    // A plot without extent would divide by zero below.
    if (delta.isNull() || h.length() <= 0 || v.length() <= 0)
        return;
    // Dragging right shows smaller X values; dragging down shows larger Y values.
    const double dx = delta.x() * (h.maximum - h.minimum) / h.length();
    const double dy = delta.y() * (v.maximum - v.minimum) / v.length();
    bottom_.automatic_ = false;
    bottom_.fixedMin_ = h.minimum - dx;
    bottom_.fixedMax_ = h.maximum - dx;
    left_.automatic_ = false;
    left_.fixedMin_ = v.minimum + dy;
    left_.fixedMax_ = v.maximum + dy;
    rangeChanged();
}

AxisRanges Chart::currentRanges() const
{
    ensureLayout();
    const AxisMapper& h = renderer_.horizontal();
    const AxisMapper& v = renderer_.vertical();
    // Takes the limits from the mappers, so an automatic axis is saved with the range it really
    // shows.
    return {bottom_.automatic_, {h.minimum, h.maximum}, left_.automatic_, {v.minimum, v.maximum}};
}

void Chart::zoomAround(int x, double factor)
{
    ensureLayout();
    const AxisMapper h = renderer_.horizontal();
    const ValueRange automatic = autoRange(scene().series, false, renderer_.layout().plot.width() - 1);
    const ZoomedRange zoomed = zoomedAround({h.minimum, h.maximum}, h.toValue(x), factor, automatic);
    // Leaving here without a history entry keeps repeated zooming out at the full range from
    // piling up steps that change nothing.
    if (!zoomed.changed || (zoomed.coversAutomatic && bottom_.automatic_))
        return;
    zoomHistory_.push(currentRanges());
    // Once the widened range covers the automatic one, the axis returns to automatic instead of
    // staying fixed at those limits.
    bottom_.automatic_ = zoomed.coversAutomatic;
    bottom_.fixedMin_ = zoomed.range.minimum;
    bottom_.fixedMax_ = zoomed.range.maximum;
    rangeChanged();
}

bool Chart::stepBackZoom()
{
    AxisRanges before;
    if (!zoomHistory_.pop(before))
        return false;
    // Both axes are restored, since a rectangle zoom changes both even though wheel and keys touch
    // only the bottom one.
    bottom_.automatic_ = before.bottomAutomatic;
    bottom_.fixedMin_ = before.bottom.minimum;
    bottom_.fixedMax_ = before.bottom.maximum;
    left_.automatic_ = before.leftAutomatic;
    left_.fixedMin_ = before.left.minimum;
    left_.fixedMax_ = before.left.maximum;
    rangeChanged();
    return true;
}

void Chart::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // A purely horizontal wheel movement has no vertical part; ignoring it lets the parent widget
    // have the event.
    if (delta == 0) {
        event->ignore();
        return;
    }
    zoomAround(event->position().toPoint().x(), wheelZoomFactor(delta));
    event->accept();
}

bool Chart::zoomByKey(const QKeyEvent& event)
{
    const ZoomKey key = zoomKeyOf(event.keyCombination());
    if (key == ZoomKey::None)
        return false;
    if (key == ZoomKey::Back) {
        // The key counts as handled even when there is no zoom to take back, so it does not travel
        // on to the parent.
        stepBackZoom();
        return true;
    }
    const QRect plot = plotRect();
    const int middle = plot.left() + plot.width() / 2;
    zoomAround(middle, key == ZoomKey::In ? kZoomStepFactor : 1 / kZoomStepFactor);
    return true;
}

void Chart::keyPressEvent(QKeyEvent* event)
{
    if (zoomByKey(*event))
        return;
    QWidget::keyPressEvent(event);
}

} // namespace kp
