// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/secondarywindow.h"

class QLabel;
class QPlainTextEdit;

namespace solvano::ui {

// The help window: fixed text, the same in every language.
class HelpWindow : public SecondaryWindow {
    Q_OBJECT
    Q_DISABLE_COPY(HelpWindow)
public:
    HelpWindow();

    QLabel *titleLabel = nullptr;
    QPlainTextEdit *helpText = nullptr;
    QLabel *versionLabel = nullptr;
    QLabel *brandLabel = nullptr;
};

} // namespace solvano::ui
