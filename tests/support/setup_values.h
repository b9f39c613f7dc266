// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The settings key's values as a test reads and writes them, through the
// registry stand-in, under the key's name spelt out: a misspelt name in the
// program then fails the tests.
namespace solvano::test {

QString readSetupValue(const QString &name); // "" when absent
// The message of the RegistryError the write raises, or "" when it succeeds.
QString writeSetupValue(const QString &name, const QString &value);

} // namespace solvano::test
