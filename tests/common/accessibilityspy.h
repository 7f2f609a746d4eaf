// Records what widgets tell assistive technology: while a spy lives, QAccessible's updates go to
// it (QAccessible::installUpdateHandler) instead of the platform's bridge. Qt sends updates only
// while the platform's accessibility is active, which on the offscreen platform nothing turns on:
// the spy turns it on (as Qt's own accessibility tests do) and off again. One spy at a time.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QVariant>
#include <vector>

namespace kptest {

class AccessibilitySpy
{
public:
    struct Update
    {
        QAccessible::Event type;
        QObject* object;
        QVariant value; // the new value of a value change; invalid for the others
    };

    AccessibilitySpy();
    ~AccessibilitySpy();
    AccessibilitySpy(const AccessibilitySpy&) = delete;
    AccessibilitySpy& operator=(const AccessibilitySpy&) = delete;

    // The updates of one kind about one object, oldest first.
    std::vector<Update> of(const QObject* object, QAccessible::Event type) const
    {
        std::vector<Update> found;
        for (const Update& u : updates)
            if (u.object == object && u.type == type)
                found.push_back(u);
        return found;
    }
    void clear() { updates.clear(); }

    std::vector<Update> updates;

private:
    static void record(QAccessibleEvent* event);
};

} // namespace kptest
