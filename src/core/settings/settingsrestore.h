// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/settingsstore.h"

// What the settings load puts in the model, which the automatic refresh
// puts there again when it finds the file changed by another program.
namespace solvano {

class Model;

// The rates, only when "USD" is saved; the address, the day and the ECB's
// other rates. The model then counts them as saved.
void restoreRates(Model &model, const StoredSettings &stored);

// The saved pair and factor, with what the factor is known to come from.
void restoreChoice(Model &model, const StoredSettings::Choice &choice);

// Before any notation was saved, the program starts in the one of the
// system's decimal mark, so that the first Next reads the rates shown: on a
// dot system with the dot notation and a dotted factor, otherwise as it
// was made. Nothing is saved.
void startInSystemNotation(Model &model, QChar decimalSeparator);

} // namespace solvano
