// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessiblewindows.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace solvano::ui {

ControlGroup::ControlGroup(QWidget *parent) : QWidget(parent) {}

namespace {

// Qt asks for each class of the object's hierarchy, most derived first, and
// keeps the first answer; anything else is left to Qt's own interfaces.
QAccessibleInterface *windowsAndGroups(const QString &, QObject *object) {
    if (object->inherits("solvano::ui::SecondaryWindow"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    if (auto *group = qobject_cast<ControlGroup *>(object))
        return new QAccessibleWidget(group, QAccessible::Grouping);
    return nullptr;
}

} // namespace

void installWindowAccessibility() {
    QAccessible::installFactory(windowsAndGroups);
}

} // namespace solvano::ui
