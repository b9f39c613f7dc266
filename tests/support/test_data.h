// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace solvano::test {

// The bytes of a file in tests/data; a file that cannot be read fails the test.
QByteArray testData(const char *name);

} // namespace solvano::test
