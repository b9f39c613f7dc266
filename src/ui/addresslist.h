// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QLineEdit;

namespace solvano::ui {

// The field offers the addresses in a list below it: the Down key opens the
// whole list whatever the field holds, and typing shows the addresses that
// contain the typed text anywhere, in either case. Choosing one writes it
// into the field; the field stays free for any other address.
void offerAddresses(QLineEdit *field, const QStringList &addresses);

} // namespace solvano::ui
