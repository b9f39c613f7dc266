// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;
class QMenu;

namespace solvano::ui {

// The field's context menu becomes its usual edit actions, a separator, then
// the items of `popup`: the same actions, so check marks and handlers are the
// popup's. It opens by a right-click on the field, by the Menu key and by
// Shift+F10, which Qt's X11 backend does not map to a context menu.
void addPopupToContextMenu(QLineEdit *field, QMenu *popup);

} // namespace solvano::ui
