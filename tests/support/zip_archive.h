// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <vector>

namespace solvano::test {

struct ZipEntry {
    const char *name;
    QByteArray content;
    bool stored = false; // kept as it is rather than deflated
};

// A ZIP archive holding the entries in order, made in memory with libzip; a
// failure fails the test.
QByteArray zipArchive(const std::vector<ZipEntry> &entries);

} // namespace solvano::test
