// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/overtimewindow.h"

#include <QDBusContext>
#include <QObject>
#include <functional>

namespace solvano::ui {

// The running program's name on the session bus, and the one call it takes
// there: show a conversion in the "Rates over time" window. A call with
// anything but a conversion of the program's currencies gets a D-Bus error.
class ShowRequests : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.solvano.RatesOverTime")
public:
    using Handler = std::function<void(const OverTimeWindow::Asked &)>;
    explicit ShowRequests(Handler handler);

    // Takes the name on the session bus; false when there is no bus or
    // another program holds the name.
    bool listen(const QString &name);

public slots:
    // The amount with a dot, ISO codes, the day as YYYY-MM-DD or "" for today.
    // Answers programbus::kShownAnswer.
    Q_SCRIPTABLE QString Show(const QString &amount, const QString &from, const QString &to,
                              const QString &day);

private:
    Handler handler_;
};

} // namespace solvano::ui
