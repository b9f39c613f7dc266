// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/errorbox.h"

#include <QApplication>
#include <QMessageBox>

namespace solvano::ui {

std::unique_ptr<QMessageBox> makeErrorBox(const QString &message, QWidget *parent) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("Solvano"),
                                             QString(), QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(message);
    return box;
}

void showErrorBox(const QString &message) {
    makeErrorBox(message, QApplication::activeWindow())->exec();
}

} // namespace solvano::ui
