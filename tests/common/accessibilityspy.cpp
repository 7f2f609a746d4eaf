/*
 * Feeds Qt's accessibility updates into the spy that is alive: the update handler is a static
 * function with no object of its own, so it finds its spy through a file-level pointer that the
 * constructor sets and the destructor clears.
 */
#include "tests/common/accessibilityspy.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace kptest {
namespace {

AccessibilitySpy* current = nullptr;

void setPlatformActive(bool active)
{
    if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
        platform->setActive(active);
}

} // namespace

AccessibilitySpy::AccessibilitySpy()
{
    current = this;
    QAccessible::installUpdateHandler(&AccessibilitySpy::record);
    setPlatformActive(true);
}

AccessibilitySpy::~AccessibilitySpy()
{
    setPlatformActive(false);
    QAccessible::installUpdateHandler(nullptr);
    current = nullptr;
}

void AccessibilitySpy::record(QAccessibleEvent* event)
{
    if (!current)
        return;
    // The value is copied out now because the event belongs to the caller; only a ValueChanged
    // event has the class cast to here.
    QVariant value;
    if (event->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    current->updates.push_back({event->type(), event->object(), value});
}

} // namespace kptest
