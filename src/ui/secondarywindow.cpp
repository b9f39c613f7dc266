#include "ui/secondarywindow.h"

#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/form4.h"
#include "ui/globals.h"

#include <QApplication>
#include <QWidget>

namespace solvano::ui {

void initSecondaryWindow(QWidget *window, const QRect &design) {
    window->setWindowTitle(QStringLiteral("Solvano"));
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setFont(formFont());
    window->resize(design.size());
    window->move(design.topLeft());
}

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

} // namespace solvano::ui
