// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace solvano::ui {

// A plain container that draws nothing and that screen readers announce as
// a group (a panel), labelled by the sibling label whose buddy it is.
class ControlGroup : public QWidget {
    Q_OBJECT
public:
    explicit ControlGroup(QWidget *parent);
};

// The configuration, help and rates windows are plain widgets, which Qt
// would present as a filler inside the application; with this they are
// windows (frames) to a screen reader, and every ControlGroup a group.
// Installed once; later calls change nothing.
void installWindowAccessibility();

} // namespace solvano::ui
