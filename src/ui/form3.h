// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/secondarywindow.h"

class QLabel;
class QPlainTextEdit;

// The help window: fixed text, the same in every language.
class TForm3 : public solvano::ui::SecondaryWindow {
    Q_OBJECT
    Q_DISABLE_COPY(TForm3)
public:
    TForm3();

    QLabel *Label1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label2 = nullptr;
};
