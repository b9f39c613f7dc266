// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/language.h"

namespace solvano::ui {

// Qt's own texts (Undo, Cut, Copy, Paste in the fields' menus, the error
// box's OK) in the program's language, from Qt's translations (qtbase_it,
// _fr, _es). English is Qt's built-in text: nothing is loaded for it, and
// nothing is loaded again while the language stays the same. Without the
// translation files installed, Qt's texts stay English.
void speakQtTextsIn(Language language);

} // namespace solvano::ui
