/*
 * Turns arrow, Home and End presses on the chart into moves from point to point of one series. The
 * event filter hands a key press to handleKey, target works out the next index from the current
 * one and the bottom axis, and moveTo stores it and moves the chart's pointer to that pixel. The
 * cursor is kept as a bare index, so it is checked against the series and the axis range again
 * when a key arrives. The searches rely on the series being ordered by X.
 */
#include "chart/chartkeycursor.h"

#include "chart/chart.h"
#include "chart/seriessearch.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>

namespace kp {
namespace {

bool isCursorKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
}

// The last point whose X is not greater than x, in an X-ordered series; -1 when there is none.
int lastAtOrBefore(const Series& series, double x)
{
    // The next double above x turns "at or after" into "strictly after": among X values 1, 2, 2, 3
    // a search for 2 finds index 3 and gives index 2, the last of the equal ones.
    const int after = firstAtOrAfter(series, std::nextafter(x, HUGE_VAL));
    return after < 0 ? series.count() - 1 : after - 1;
}

} // namespace

ChartKeyCursor::ChartKeyCursor(Chart& chart) : QObject(&chart), chart_(chart)
{
    chart_.setFocusPolicy(Qt::StrongFocus);
    chart_.installEventFilter(this);
}

void ChartKeyCursor::setSeriesIndex(int index)
{
    seriesIndex_ = index;
    // An index means nothing in another series, so the cursor starts over.
    index_ = -1;
}

void ChartKeyCursor::setLongStep(double step)
{
    longStep_ = step;
}

const Series* ChartKeyCursor::walked() const
{
    if (seriesIndex_ < 0 || seriesIndex_ >= chart_.seriesCount())
        return nullptr;
    return chart_.series(seriesIndex_);
}

int ChartKeyCursor::column(double x) const
{
    return int(std::floor(chart_.bottomAxis().mapper().toPixelF(x)));
}

QPoint ChartKeyCursor::pixelOf(int index) const
{
    const Series* series = walked();
    if (!series || index < 0 || index >= series->count())
        return {};
    return {column(series->x(index)), chart_.leftAxis().calcPosValue(series->y(index))};
}

bool ChartKeyCursor::isShownValue(const Series& series, int i) const
{
    if (i < 0 || i >= series.count() || std::isnan(series.y(i)))
        return false;
    const double x = series.x(i);
    return x >= chart_.bottomAxis().minimum() && x <= chart_.bottomAxis().maximum();
}

int ChartKeyCursor::valueFrom(const Series& series, int i) const
{
    const double maximum = chart_.bottomAxis().maximum();
    // The negated comparison lets a NaN X be stepped over instead of ending the walk.
    for (int k = std::max(i, 0); k < series.count() && !(series.x(k) > maximum); ++k) {
        if (isShownValue(series, k))
            return k;
    }
    return -1;
}

int ChartKeyCursor::valueBefore(const Series& series, int i) const
{
    const double minimum = chart_.bottomAxis().minimum();
    for (int k = std::min(i, series.count() - 1); k >= 0 && !(series.x(k) < minimum); --k) {
        if (isShownValue(series, k))
            return k;
    }
    return -1;
}

int ChartKeyCursor::firstShown(const Series& series) const
{
    const int first = firstAtOrAfter(series, chart_.bottomAxis().minimum());
    // Without this check valueFrom would clamp -1 to 0 and walk the series from its start.
    return first < 0 ? -1 : valueFrom(series, first);
}

int ChartKeyCursor::lastShown(const Series& series) const
{
    return valueBefore(series, lastAtOrBefore(series, chart_.bottomAxis().maximum()));
}

int ChartKeyCursor::target(const Series& series, int key, bool longStep) const
{
    if (key == Qt::Key_Home)
        return firstShown(series);
    if (key == Qt::Key_End)
        return lastShown(series);
    const bool right = key == Qt::Key_Right;
    // Also the case when the axis range has moved away from the cursor, or its point has lost its
    // value.
    if (!isShownValue(series, index_))
        return right ? firstShown(series) : lastShown(series);

    const int n = series.count();
    const double x = series.x(index_);
    const int c = column(x);
    if (right) {
        // The first point in a column right of the cursor's, a long step on at least.
        int k = firstAtOrAfter(series, chart_.bottomAxis().calcPosPoint(c + 1));
        // No point further right gives n, one past the end; the bound index_ + 1 keeps Right from
        // standing still or going back.
        k = k < 0 ? n : std::max(k, index_ + 1);
        // Compares the columns themselves, as rounding in the searched value can still leave k in
        // column c.
        while (k < n && column(series.x(k)) <= c)
            ++k;
        if (longStep) {
            // From X 10 with a long step of 1, this seeks the first point from X 11 on. The larger
            // index wins, so a long step narrower than a pixel still changes column.
            const int far = firstAtOrAfter(series, x + longStep_);
            k = std::max(k, far < 0 ? n : far);
        }
        const int found = k < n ? valueFrom(series, k) : -1;
        // A long step past the range ends on the last value shown; a plain step there stays put.
        if (found < 0 && longStep) {
            const int last = lastShown(series);
            return last > index_ ? last : -1;
        }
        return found;
    }
    // The last point in a column left of the cursor's, a long step back at least.
    const int from = firstAtOrAfter(series, chart_.bottomAxis().calcPosPoint(c));
    int k = std::min(from < 0 ? n - 1 : from - 1, index_ - 1);
    while (k >= 0 && column(series.x(k)) >= c)
        --k;
    if (longStep)
        k = std::min(k, lastAtOrBefore(series, x - longStep_));
    const int found = k >= 0 ? valueBefore(series, k) : -1;
    if (found < 0 && longStep) {
        const int first = firstShown(series);
        return first >= 0 && first < index_ ? first : -1;
    }
    return found;
}

bool ChartKeyCursor::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Arrows of the numeric pad carry KeypadModifier, which must not count as a held key.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (!isCursorKey(key) || (held != Qt::NoModifier && held != Qt::ShiftModifier))
        return false;
    const Series* series = walked();
    if (!series)
        return false;
    const int to = target(*series, key, held == Qt::ShiftModifier);
    if (to >= 0 && to != index_)
        moveTo(to, modifiers);
    // The key counts as used even with nowhere to go, so an arrow at the curve's end is not passed
    // on.
    return true;
}

void ChartKeyCursor::moveTo(int index, Qt::KeyboardModifiers modifiers)
{
    // Stored first, so that code run by the pointer's move already reads the new index.
    index_ = index;
    chart_.movePointerTo(pixelOf(index), modifiers);
}

bool ChartKeyCursor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &chart_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (handleKey(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kp
