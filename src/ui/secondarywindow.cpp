// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/secondarywindow.h"

#include "platform/errorreport.h"
#include "ui/accessiblewindows.h"
#include "ui/controls.h"

#include <QShowEvent>

namespace solvano::ui {

// Fixes frame, font and geometry once at construction, then turns Qt's show and hide events into a
// placeOnShow() call and the shown and hidden signals.
SecondaryWindow::SecondaryWindow(const QRect &design) {
    setWindowTitle(QStringLiteral("Solvano"));
    // CustomizeWindowHint drops Qt's default title-bar hints, so minimise and maximise buttons
    // stay off unless listed here.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(formFont());
    resize(design.size());
    move(design.topLeft());
    installWindowAccessibility();
}

// A window manager's re-mapping is spontaneous; only the program's own
// showing places the window.
void SecondaryWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { placeOnShow(); });
    // Emitted for spontaneous shows too, and after placeOnShow() when that runs.
    emit shown();
}

void SecondaryWindow::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    emit hidden();
}

} // namespace solvano::ui
