// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_data.h"

#include <QFile>
#include <gtest/gtest.h>

namespace solvano::test {

// Loads whole files from two directories that the build sets through macros.
QByteArray testData(const char *name) {
    QFile file(QStringLiteral(SOLVANO_TEST_DATA "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing test data " << name;
    // ADD_FAILURE does not leave the function, so after a failed open this returns empty bytes and
    // the test goes on.
    return file.readAll();
}

QByteArray sharedFixture(const char *name) {
    QFile file(QStringLiteral(SOLVANO_SHARED_FIXTURES "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing shared fixture " << name;
    return file.readAll();
}

} // namespace solvano::test
