// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

// The application's error box. Its message often carries text from outside
// (a server's reason phrase, a document, the settings file), so it is shown
// as plain text: markup shows as typed and no link can be followed.
namespace solvano::ui {

std::unique_ptr<QMessageBox> makeErrorBox(const QString &message, QWidget *parent);

// Shows the box over the active window and waits until it is closed.
void showErrorBox(const QString &message);

} // namespace solvano::ui
