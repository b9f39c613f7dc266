// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fieldmenu.h"

#include "platform/errorreport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace solvano::ui {
namespace {

// Extends the context menu of a line edit with the actions of a given popup. An event filter on
// the field takes over its context menu events and turns Shift+F10 into one of them, so both
// routes end in the same code. That code builds a new menu for each opening and reads the popup's
// actions at that moment.
class FieldMenu : public QObject {
public:
    FieldMenu(QLineEdit *field, QMenu *popup) : QObject(field), field_(field), popup_(popup) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != field_)
            return false;
        if (event->type() == QEvent::ContextMenu) {
            const QPoint at = static_cast<QContextMenuEvent *>(event)->globalPos();
            guarded([this, at] { open(at); });
            return true;
        }
        if (event->type() == QEvent::KeyPress && isShiftF10(static_cast<QKeyEvent *>(event))) {
            // Where Qt puts a context menu opened by the Menu key: at the
            // text cursor.
            const QPoint at = field_->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, field_->mapToGlobal(at),
                                        Qt::ShiftModifier);
            // Sent to the field, the event passes through this filter again and is handled by the
            // ContextMenu branch above.
            QApplication::sendEvent(field_, &menuEvent);
            return true;
        }
        return false;
    }

private:
    static bool isShiftF10(const QKeyEvent *key) {
        return key->key() == Qt::Key_F10 &&
               (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
    }

    void open(const QPoint &globalPos) {
        QMenu *menu = field_->createStandardContextMenu();
        menu->setObjectName(QStringLiteral("FieldMenu"));
        // The caller owns the menu that Qt creates here, and popup() returns at once, so the menu
        // has to delete itself when it closes. The popup's actions survive this, since addActions
        // does not take ownership.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        menu->addActions(popup_->actions());
        menu->popup(globalPos);
    }

    QLineEdit *field_;
    QMenu *popup_;
};

} // namespace

void addPopupToContextMenu(QLineEdit *field, QMenu *popup) {
    new FieldMenu(field, popup);
}

} // namespace solvano::ui
