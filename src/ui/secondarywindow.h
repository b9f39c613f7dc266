#pragma once

#include <QRect>

class QWidget;

namespace solvano::ui {

// Frame with only a system menu and close box, caption "Solvano", the form
// font, the design position and client size. Closing it only hides it and
// never ends the program.
void initSecondaryWindow(QWidget *window, const QRect &design);

// When the window that had the focus hides and no other secondary window is
// left, the main window takes the focus back (and so applies the language).
void returnFocusToMainWindow(QWidget *hidden);

} // namespace solvano::ui
