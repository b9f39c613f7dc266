// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QWidget>

namespace solvano::ui {

// What the configuration, help and rates windows share. Frame with only a
// system menu and close box, caption "Solvano", the form font, the design
// position and client size; closing one only hides it and never ends the
// program. When the program shows it, placeOnShow() places it; when it
// hides, it says so, and the main window takes the focus back when no other
// secondary window is left (windows.cpp).
class SecondaryWindow : public QWidget {
    Q_OBJECT
public:
    virtual void placeOnShow() {}

signals:
    void shown();
    void hidden();

protected:
    explicit SecondaryWindow(const QRect &design);

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

} // namespace solvano::ui
