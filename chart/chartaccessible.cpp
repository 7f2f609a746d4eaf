/*
 * Presents a chart to assistive technology with a name, a sentence on the range shown, the readout
 * as its value and the left axis's limits. Qt creates the interface through a factory that the
 * chart's constructor registers, and name, description and readout are fetched from the chart when
 * asked for. In the other direction, the chart stores its new state first and then sends an event,
 * so a client that asks in response gets the new answer.
 */
#include "chart/chartaccessible.h"

#include "chart/chart.h"
#include "chart/seriessearch.h"

#include <QStringList>
#include <cmath>

namespace kp {
namespace {

// The title's lines are read as one name.
const QString kTitleLineJoin = QStringLiteral(", ");

QAccessibleInterface* chartFactory(const QString& className, QObject* object)
{
    // Qt tries the object's own class name and then its base classes, so classes derived from
    // Chart arrive here too; null lets it look further.
    if (className != QLatin1String(Chart::staticMetaObject.className()))
        return nullptr;
    if (auto* chart = qobject_cast<Chart*>(object))
        return new ChartAccessible(chart);
    return nullptr;
}

// The label of point i, or the bottom axis's label text of its X when it has none.
QString pointText(const Chart& chart, const Series& series, int i)
{
    return series.hasLabel(i) ? series.label(i) : chart.bottomAxis().labelText(series.x(i));
}

} // namespace

ChartAccessible::ChartAccessible(Chart* chart) : QAccessibleWidget(chart, QAccessible::Chart) {}

Chart* ChartAccessible::chart() const
{
    return static_cast<Chart*>(widget());
}

QString ChartAccessible::text(QAccessible::Text t) const
{
    const Chart* c = chart();
    switch (t) {
    case QAccessible::Name:
        // A name set on the widget wins over the title.
        if (!c->accessibleName().isEmpty())
            return c->accessibleName();
        return c->look().title.join(kTitleLineJoin);
    case QAccessible::Description: {
        QStringList parts;
        if (!c->accessibleDescription().isEmpty())
            parts << c->accessibleDescription();
        if (const QString shown = shownRangeText(*c); !shown.isEmpty())
            parts << shown;
        return parts.join(QLatin1Char(' '));
    }
    case QAccessible::Value:
        return c->accessibleReadoutText();
    default:
        return QAccessibleWidget::text(t);
    }
}

void* ChartAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QVariant ChartAccessible::currentValue() const
{
    const double value = chart()->accessibleReadoutValue();
    // NaN stands for no readout and becomes an invalid variant, not a number to be read out.
    return std::isnan(value) ? QVariant() : QVariant(value);
}

void ChartAccessible::setCurrentValue(const QVariant& /*value*/)
{
    // The readout follows the pointer and the keyboard cursor; it is not set from outside.
}

QVariant ChartAccessible::maximumValue() const
{
    return chart()->leftAxis().maximum();
}

QVariant ChartAccessible::minimumValue() const
{
    return chart()->leftAxis().minimum();
}

QVariant ChartAccessible::minimumStepSize() const
{
    return 0.0;
}

QString shownRangeText(const Chart& chart)
{
    if (chart.seriesCount() == 0)
        return {};
    const Series& series = *chart.series(0);
    const double minimum = chart.bottomAxis().minimum();
    const double maximum = chart.bottomAxis().maximum();
    const int first = firstAtOrAfter(series, minimum);
    // The first point at or after the minimum may already lie beyond the maximum; then no point is
    // in view and the text stays empty.
    if (first < 0 || series.x(first) > maximum)
        return {};
    // Searching from the next larger double finds the first point past the maximum: with X values
    // 1 to 5 and a range of 2 to 4, that is index 4, so last is 3. A negative result means that no
    // point lies beyond.
    const int after = firstAtOrAfter(series, std::nextafter(maximum, HUGE_VAL));
    const int last = after < 0 ? series.count() - 1 : after - 1;
    return QStringLiteral("Shown: %1 to %2.").arg(pointText(chart, series, first), pointText(chart, series, last));
}

void installChartAccessibility()
{
    // The initialiser of a static runs once, however many charts are made.
    static const bool installed = [] {
        QAccessible::installFactory(chartFactory);
        return true;
    }();
    (void)installed;
}

void announceChartChange(Chart& chart, QAccessible::Event what)
{
    QAccessibleEvent event(&chart, what);
    QAccessible::updateAccessibility(&event);
}

// The chart's own part: the readout it is given, announced as a change of its value.
void Chart::setAccessibleReadout(const QString& text, double value)
{
    readoutText_ = text;
    readoutValue_ = value;
    // Without a number, the event carries the text instead.
    QAccessibleValueChangeEvent event(this, std::isnan(value) ? QVariant(text) : QVariant(value));
    QAccessible::updateAccessibility(&event);
}

} // namespace kp
