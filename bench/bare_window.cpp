// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/firstpaint.h"

#include <QApplication>
#include <QLabel>

// The floor every Qt program pays: a window with one label, shown. With
// --quit-when-shown it ends after its first paint, as solvano does.
int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Solvano"));
    label.resize(271, 90);
    if (QApplication::arguments().contains(QStringLiteral("--quit-when-shown")))
        solvano::ui::quitAfterFirstPaint(&label);
    label.show();
    return QApplication::exec();
}
