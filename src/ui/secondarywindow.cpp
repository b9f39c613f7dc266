// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/secondarywindow.h"

#include "platform/errorreport.h"
#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/form4.h"
#include "ui/globals.h"

#include <QApplication>
#include <QShowEvent>

namespace solvano::ui {
namespace {

void returnFocusToMainWindow(QWidget *hidden) {
    QWidget *active = QApplication::activeWindow();
    if (active && active != hidden)
        return;
    for (QWidget *other : {static_cast<QWidget *>(Form2), static_cast<QWidget *>(Form3),
                           static_cast<QWidget *>(Form4)})
        if (other && other != hidden && other->isVisible())
            return;
    if (Form1 && Form1->isVisible())
        Form1->activateWindow();
}

} // namespace

SecondaryWindow::SecondaryWindow(const QRect &design) {
    setWindowTitle(QStringLiteral("Solvano"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(formFont());
    resize(design.size());
    move(design.topLeft());
}

// A window manager's re-mapping is spontaneous; only the program's own
// showing places the window.
void SecondaryWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void SecondaryWindow::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    returnFocusToMainWindow(this);
}

} // namespace solvano::ui
