// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QWidget>

namespace solvano::ui {

// What the configuration, help and rates windows share. Frame with only a
// system menu and close box, caption "Solvano", the form font, the design
// position and client size; closing one only hides it and never ends the
// program. When the program shows it, FormShow places it; when it hides and
// no other secondary window is left, the main window takes the focus back
// (and so applies the language).
class SecondaryWindow : public QWidget {
public:
    virtual void FormShow() {}

protected:
    explicit SecondaryWindow(const QRect &design);

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

} // namespace solvano::ui
