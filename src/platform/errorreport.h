// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>
#include <functional>

// Where a failure goes: every handler runs inside guarded(), so an escaping
// exception is reported here and never crosses Qt's event loop. The program
// installs a reporter that shows the application's error box (main.cpp);
// tests install a recorder; without one the message goes to stderr.
namespace solvano {

using ErrorReporter = std::function<void(const QString &message)>;

void setErrorReporter(ErrorReporter reporter); // tests install a recorder
void reportError(const QString &message);

// Runs one handler; any exception it throws ends up in the error box.
void guarded(const std::function<void()> &handler);

// What the error box says for a failure, for work that only records it.
QString errorMessage(std::exception_ptr failure);

} // namespace solvano
