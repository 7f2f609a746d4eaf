#include "chart/chartpainter.h"

#include "chart/axis.h"
#include "chart/axisticks.h"
#include "chart/series.h"
#include "chart/seriessearch.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace kp {
namespace {

constexpr int kLabelSpacing = 6;     // the least room between two labels along an axis
constexpr int kLegendTextIndent = 1; // text baseline nudge inside a legend row
constexpr int kLabelProbe = 8;       // points of a pixel column looked at for a point label

// The box a label occupies once turned by `degrees` about its centre.
QRectF turnedBox(const QFontMetrics& metrics, const QString& text, int degrees)
{
    const double w = metrics.horizontalAdvance(text);
    const double h = metrics.height();
    return QTransform().rotate(-degrees).mapRect(QRectF(-w / 2, -h / 2, w, h));
}

void drawTurnedText(QPainter& painter, QPointF centre, int degrees, const QString& text,
                    const QFontMetrics& metrics)
{
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    painter.save();
    painter.translate(centre);
    painter.rotate(-degrees);
    painter.drawText(QRect(-w / 2, -h / 2, w + 1, h), Qt::AlignCenter | Qt::TextDontClip, text);
    painter.restore();
}

// The label step for numbers along an axis: wide enough for the widest end label.
double numberStep(const Axis& axis, const QFontMetrics& metrics, int lengthPixels)
{
    const AxisMapper& m = axis.mapper();
    const int degrees = axis.look().labelsAngle;
    const auto along = [&](const QString& text) {
        const QRectF box = turnedBox(metrics, text, degrees);
        return axis.isVertical() ? box.height() : box.width();
    };
    const double extent = std::max(along(axis.labelText(m.minimum)), along(axis.labelText(m.maximum)));
    if (lengthPixels <= 0)
        return kMinLabelStep;
    return niceStep((m.maximum - m.minimum) * (extent + kLabelSpacing) / lengthPixels);
}

// Numbers at nice steps, in the order they run along the axis (left to right, top to bottom).
std::vector<AxisLabel> numberLabels(const Axis& axis, const QFontMetrics& metrics)
{
    const AxisMapper& m = axis.mapper();
    const double step = numberStep(axis, metrics, std::abs(m.length()));
    std::vector<AxisLabel> labels;
    for (const double value : tickValues(m.minimum, m.maximum, step))
        labels.push_back({m.toPixel(value), axis.labelText(value)});
    if (axis.isVertical())
        std::reverse(labels.begin(), labels.end());
    return labels;
}

// The labels of the source's points at their X positions, within the plot, every one of them.
std::vector<AxisLabel> allPointLabels(const Axis& axis, const Series& source, const VisibleRun& run,
                                      const QRect& plot)
{
    const AxisMapper& m = axis.mapper();
    std::vector<AxisLabel> labels;
    for (int i = run.first; i <= run.last; ++i) {
        const int pixel = m.toPixel(source.x(i));
        if (pixel < plot.left() || pixel > plot.right())
            continue;
        QString text = source.label(i);
        if (!text.isEmpty())
            labels.push_back({pixel, std::move(text)});
    }
    return labels;
}

void drawGridAndTicks(QPainter& painter, const Axis& axis, const std::vector<AxisLabel>& labels,
                      const QRect& plot)
{
    const AxisLook& look = axis.look();
    const bool vertical = axis.isVertical();
    if (look.gridVisible) {
        painter.setPen(QPen(toQColor(look.gridColor), 1, Qt::DotLine));
        for (const AxisLabel& label : labels) {
            if (vertical)
                painter.drawLine(plot.left() + 1, label.pixel, plot.right(), label.pixel);
            else
                painter.drawLine(label.pixel, plot.top(), label.pixel, plot.bottom() - 1);
        }
    }
    const int edge = vertical ? plot.left() : plot.bottom();
    const int outward = vertical ? -1 : 1;
    const int half = look.axisWidth / 2;
    if (look.tickLength > 0 && look.ticksWidth > 0) {
        painter.setPen(QPen(toQColor(look.axisColor), look.ticksWidth, Qt::SolidLine, Qt::FlatCap));
        for (const AxisLabel& label : labels) {
            const int from = edge + outward * (half + 1);
            const int to = edge + outward * (half + look.tickLength + 1);
            if (vertical)
                painter.drawLine(from, label.pixel, to, label.pixel);
            else
                painter.drawLine(label.pixel, from, label.pixel, to);
        }
    }
    if (look.ticksInnerLength > 0 && look.ticksInnerWidth > 0) {
        painter.setPen(QPen(toQColor(look.axisColor), look.ticksInnerWidth, Qt::SolidLine, Qt::FlatCap));
        for (const AxisLabel& label : labels) {
            const int to = edge - outward * look.ticksInnerLength;
            if (vertical)
                painter.drawLine(edge, label.pixel, to, label.pixel);
            else
                painter.drawLine(label.pixel, edge, label.pixel, to);
        }
    }
}

void drawAxisLine(QPainter& painter, const Axis& axis, const QRect& plot)
{
    const AxisLook& look = axis.look();
    if (look.axisWidth <= 0)
        return;
    painter.setPen(QPen(toQColor(look.axisColor), look.axisWidth, Qt::SolidLine, Qt::SquareCap));
    if (axis.isVertical())
        painter.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
    else
        painter.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());
}

// Where a label lies along its axis: [start, end) in pixels.
struct LabelExtent
{
    int start;
    int end;
};

LabelExtent labelExtent(const Axis& axis, const AxisLabel& label, const QFontMetrics& metrics)
{
    const QRectF box = turnedBox(metrics, label.text, axis.look().labelsAngle);
    const double along = axis.isVertical() ? box.height() : box.width();
    const int start = int(std::floor(label.pixel - along / 2));
    return {start, int(std::ceil(start + along))};
}

// Takes the label when it fits inside the chart (`extent` is the chart's size along the axis) and
// does not overlap the one kept before it; returns where it lies when it was taken.
std::optional<LabelExtent> keepIfSpaced(const Axis& axis, AxisLabel label, const QFontMetrics& metrics,
                                        int extent, LabelSpacer& spacer, std::vector<AxisLabel>& kept)
{
    const LabelExtent at = labelExtent(axis, label, metrics);
    if (at.start < 0 || at.end > extent || !spacer.accept(at.start, at.end))
        return std::nullopt;
    kept.push_back(std::move(label));
    return at;
}

// Leaves out every label that would overlap the one kept before it or would not fit inside the
// chart (`extent` is the chart's size along the axis).
std::vector<AxisLabel> keepSpaced(const Axis& axis, std::vector<AxisLabel> labels,
                                  const QFontMetrics& metrics, int extent)
{
    LabelSpacer spacer(kLabelSpacing);
    std::vector<AxisLabel> kept;
    for (AxisLabel& label : labels)
        keepIfSpaced(axis, std::move(label), metrics, extent, spacer, kept);
    return kept;
}

// Adds the point labels of one source from pixel column `fromColumn` on to `kept`, left to right,
// each one clear of the one before (`spacer` goes on from the labels kept before). On an X-ordered
// source only the columns from where the next label may start are looked at, one labelled point
// per pixel column (among its first kLabelProbe points), found by bisection: a label never starts
// right of its point, so no point left of that column can be kept. The cost is a few searches and
// text measures per pixel column at most, whatever the point count; where each column holds at
// most one point the labels are those of looking at every point.
// A run with more points than the plot has columns has a labelled point in about every column:
// there the next label is looked for from the column where one as wide as the last kept one would
// start clear of it, so a label costs a measure or two rather than one per column of its half
// width. Labels of one width (times in one format) stand where looking at every column puts them.
void addSpacedPointLabels(const Axis& axis, const Series& source, const QFontMetrics& metrics,
                          const QRect& plot, int extent, int fromColumn, LabelSpacer& spacer,
                          std::vector<AxisLabel>& kept)
{
    const AxisMapper& m = axis.mapper();
    const VisibleRun run = visibleRun(source, m.minimum, m.maximum);
    // Only horizontal pixels matter here; the mapper stands for the vertical one too.
    const PixelOrderedRun ordered = pixelOrderedRun(source, run, m, m);
    if (!ordered.usable || axis.isVertical()) {
        for (AxisLabel& label : allPointLabels(axis, source, run, plot)) {
            if (label.pixel >= fromColumn)
                keepIfSpaced(axis, std::move(label), metrics, extent, spacer, kept);
        }
        return;
    }

    const std::vector<double>& x = source.xValues();
    const bool dense = ordered.last - ordered.first + 1 > plot.width();
    int ahead = 0; // how far left of its point the last kept label starts, in a dense run
    int column = std::max(plot.left(), fromColumn);
    int from = ordered.first;
    while (true) {
        column = std::max(column, spacer.nextStart() + ahead);
        const int i = firstAtColumn(source, m, from, ordered.last, column);
        if (i > ordered.last)
            break;
        const int pixel = m.toPixel(x[std::size_t(i)]);
        if (pixel > plot.right())
            break;
        for (int k = i; k <= ordered.last && k < i + kLabelProbe && m.toPixel(x[std::size_t(k)]) == pixel;
             ++k) {
            // One read of the label: a series given whole makes its labels as they are read.
            if (QString text = source.label(k); !text.isEmpty()) {
                const auto at = keepIfSpaced(axis, {pixel, std::move(text)}, metrics, extent, spacer, kept);
                if (at && dense)
                    ahead = pixel - at->start;
                break;
            }
        }
        column = pixel + 1;
        from = i;
    }
    if (ordered.tail >= 0) {
        const int pixel = m.toPixel(x[std::size_t(ordered.tail)]);
        QString text = source.label(ordered.tail);
        if (pixel >= std::max(plot.left(), fromColumn) && pixel <= plot.right() && !text.isEmpty())
            keepIfSpaced(axis, {pixel, std::move(text)}, metrics, extent, spacer, kept);
    }
}

void drawLabels(QPainter& painter, const Axis& axis, const std::vector<AxisLabel>& labels,
                const QFontMetrics& metrics, const QRect& plot)
{
    const AxisLook& look = axis.look();
    const bool vertical = axis.isVertical();
    const int offset = look.axisWidth / 2 + std::max(look.tickLength, 0) + kLabelGap + 1;
    painter.setFont(look.labelsFont);
    painter.setPen(toQColor(look.labelsColor));
    for (const AxisLabel& label : labels) {
        const QRectF box = turnedBox(metrics, label.text, look.labelsAngle);
        const QPointF centre = vertical ? QPointF(plot.left() - offset - box.width() / 2, label.pixel)
                                        : QPointF(label.pixel, plot.bottom() + offset + box.height() / 2);
        drawTurnedText(painter, centre, look.labelsAngle, label.text, metrics);
    }
}

void paintAxis(QPainter& painter, const Axis& axis, const std::vector<AxisLabel>& labels,
               const QFontMetrics& metrics, const QRect& plot)
{
    drawGridAndTicks(painter, axis, labels, plot);
    drawAxisLine(painter, axis, plot);
    drawLabels(painter, axis, labels, metrics, plot);
}

} // namespace

void paintBackground(QPainter& painter, const ChartLook& look, const ChartLayout& layout)
{
    painter.fillRect(QRect(QPoint(0, 0), layout.size), toQColor(look.backgroundColor));
    if (!look.backWallClear)
        painter.fillRect(layout.plot, toQColor(look.backWallColor));
}

void paintTitle(QPainter& painter, const ChartLook& look, const ChartLayout& layout)
{
    if (look.title.isEmpty())
        return;
    const QFontMetrics metrics(look.titleFont, painter.device());
    painter.setFont(look.titleFont);
    painter.setPen(toQColor(look.titleColor));
    int top = layout.title.top();
    for (const QString& line : look.title) {
        painter.drawText(QRect(layout.title.left(), top, layout.title.width(), metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, line);
        top += metrics.height();
    }
}

void paintAxes(QPainter& painter, const Axis& bottom, const Axis& left,
               const std::vector<const Series*>& labelSources, const ChartLayout& layout)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics leftMetrics(left.look().labelsFont, painter.device());
    const QFontMetrics bottomMetrics(bottom.look().labelsFont, painter.device());
    const std::vector<AxisLabel> leftLabels =
        keepSpaced(left, numberLabels(left, leftMetrics), leftMetrics, layout.size.height());
    const std::vector<AxisLabel> bottomLabels =
        bottomAxisLabels(bottom, labelSources, layout, *painter.device());
    paintAxis(painter, left, leftLabels, leftMetrics, layout.plot);
    paintAxis(painter, bottom, bottomLabels, bottomMetrics, layout.plot);
    painter.restore();
}

void paintLegend(QPainter& painter, const ChartLook& look, const std::vector<const Series*>& series,
                 const ChartLayout& layout)
{
    if (layout.legend.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(toQColor(look.legendFrameColor), 1));
    painter.setBrush(toQColor(look.legendColor));
    painter.drawRect(layout.legend.adjusted(0, 0, -1, -1));
    painter.setFont(look.legendFont);
    const QFontMetrics metrics(look.legendFont, painter.device());
    const int row = layout.legendRowHeight;
    int top = layout.legend.top() + kLegendPadding;
    const int swatchLeft = layout.legend.left() + kLegendPadding;
    const int textLeft = swatchLeft + kLegendSwatch + kLegendSwatchGap;
    for (const Series* s : series) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(toQColor(s->seriesColor()));
        painter.drawRect(QRect(swatchLeft, top + 2, kLegendSwatch - 1, row - 5));
        painter.setPen(toQColor(look.legendTextColor));
        painter.drawText(QPoint(textLeft, top + kLegendTextIndent + metrics.ascent()), s->legendText());
        top += row;
    }
    painter.restore();
}

std::vector<AxisLabel> bottomAxisLabels(const Axis& bottom, const std::vector<const Series*>& labelSources,
                                        const ChartLayout& layout, const QPaintDevice& device)
{
    const QFontMetrics metrics(bottom.look().labelsFont, &device);
    const int extent = layout.size.width();
    if (bottom.calendar().enabled()) {
        const AxisMapper& m = bottom.mapper();
        const int degrees = bottom.look().labelsAngle;
        const auto width = [&](const QString& text) {
            return int(std::ceil(turnedBox(metrics, text, degrees).width()));
        };
        std::vector<AxisLabel> labels;
        for (CalendarTick& tick : calendarTicks(m.minimum, m.maximum, bottom.calendar(), std::abs(m.length()),
                                                width, kLabelSpacing, bottom.formatSettings()))
            labels.push_back({m.toPixel(tick.value), std::move(tick.text)});
        return keepSpaced(bottom, std::move(labels), metrics, extent);
    }
    if (labelSources.empty())
        return keepSpaced(bottom, numberLabels(bottom, metrics), metrics, extent);
    LabelSpacer spacer(kLabelSpacing);
    std::vector<AxisLabel> kept;
    int fromColumn = std::numeric_limits<int>::min();
    double coveredUpTo = -std::numeric_limits<double>::infinity();
    for (const Series* source : labelSources) {
        addSpacedPointLabels(bottom, *source, metrics, layout.plot, extent, fromColumn, spacer, kept);
        const ValueExtent x = source->xExtent();
        if (x.hasFinite() && x.maximum > coveredUpTo) {
            coveredUpTo = x.maximum;
            fromColumn = bottom.mapper().toPixel(coveredUpTo) + 1;
        }
    }
    return kept;
}

std::vector<const Series*> bottomLabelSources(const std::vector<const Series*>& series)
{
    std::vector<const Series*> sources;
    for (const Series* s : series) {
        if (s->count() > 0 && s->firstPointLabelled())
            sources.push_back(s);
    }
    return sources;
}

} // namespace kp
