// The chart's keyboard cursor: while the chart has focus (it takes it by a click and by tab),
// Left and Right move a cursor from value to value of one series, Shift with them a longer step
// (the owner's "day"), Home and End to the first and the last value shown. Each move stands the
// pointer at that value's pixel (Chart::movePointerTo), so the readout runs as for the mouse
// there. It walks the values inside the bottom axis's range, skips points without a value (NaN),
// and moves at least one pixel column a step, so that a dense curve is walked as the pointer would
// read it. Other keys, and arrows with Ctrl or Alt, go on to the chart and the window.
#pragma once

#include <QObject>
#include <QPoint>
#include <Qt>

namespace kp {

class Chart;
class Series;

class ChartKeyCursor : public QObject
{
    Q_OBJECT

public:
    // Installs itself on the chart (an event filter) and gives the chart strong focus.
    explicit ChartKeyCursor(Chart& chart);

    // The series walked, by its index in the chart (default 0); an index the chart has not walks
    // nothing.
    void setSeriesIndex(int index);
    int seriesIndex() const { return seriesIndex_; }
    // How far Shift+Left and Shift+Right go, in X (default 1).
    void setLongStep(double step);
    double longStep() const { return longStep_; }

    // The point the cursor stands on, -1 before the first move.
    int index() const { return index_; }
    // The pixel a point stands the pointer at.
    QPoint pixelOf(int index) const;

    // A key as the chart gets it: true when it was the cursor's (and the cursor moved where it
    // could). Without a cursor, Right goes to the first value shown and Left to the last.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Series* walked() const;
    // The bottom axis's pixel column of an X: the one whose value is X or the nearest below it, so
    // that a pointer there reads X's point (ValueAtX takes the first point at or after its value).
    int column(double x) const;
    // The first (last) point with a value inside the bottom axis's range at or after (before)
    // index i; -1 when there is none.
    int valueFrom(const Series& series, int i) const;
    int valueBefore(const Series& series, int i) const;
    int firstShown(const Series& series) const;
    int lastShown(const Series& series) const;
    bool isShownValue(const Series& series, int i) const;
    int target(const Series& series, int key, bool longStep) const;
    void moveTo(int index, Qt::KeyboardModifiers modifiers);

    Chart& chart_;
    int seriesIndex_ = 0;
    double longStep_ = 1;
    int index_ = -1;
};

} // namespace kp
