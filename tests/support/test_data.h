// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace solvano::test {

// The bytes of a file in tests/data; a file that cannot be read fails the test.
QByteArray testData(const char *name);

// The bytes of a file in the fixtures shared by every worktree
// (../shared/fixtures beside the source tree), such as the ECB's history.
QByteArray sharedFixture(const char *name);

} // namespace solvano::test
