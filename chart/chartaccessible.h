// The chart as assistive technology sees it: a chart whose name is its title, whose description
// is what its owner says of it (QWidget::accessibleDescription) followed by the range shown, and
// whose value is the readout at the pointer or at the keyboard cursor (Chart::setAccessibleReadout),
// as a text (the Value text) and as a number (the value interface, within the left axis's range).
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

namespace kp {

class Chart;

class ChartAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ChartAccessible(Chart* chart);

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // The value interface: the readout's number (none when it has none); read only.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    Chart* chart() const;
};

// The range shown along the bottom axis, in the labels of the first series' first and last points
// inside it ("Shown: 01.11.23 00:00 to 30.11.23 21:00."; the axis's label texts for points without
// labels); empty when that series has no point inside it.
QString shownRangeText(const Chart& chart);

// Installs the factory that makes a ChartAccessible for every kp::Chart (once; each chart calls it).
void installChartAccessibility();

// Tells assistive technology that something about the chart changed (its name, its description).
void announceChartChange(Chart& chart, QAccessible::Event what);

} // namespace kp
