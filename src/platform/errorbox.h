#pragma once

#include <QString>
#include <functional>

// The application's standard error box. Every handler runs inside guarded(),
// so an escaping exception is shown here and never crosses Qt's event loop.
namespace solvano {

using ErrorReporter = std::function<void(const QString &message)>;

void setErrorReporter(ErrorReporter reporter); // tests install a recorder
void reportError(const QString &message);

// Runs one handler; any exception it throws ends up in the error box.
void guarded(const std::function<void()> &handler);

} // namespace solvano
