// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/searchanswers.h"

#include <QString>

namespace solvano::search {

// Opens Solvano's "Rates over time" window on a pair, an amount and a day:
// runs `solvano show`, which hands it to a running Solvano or starts one.
// The program is started with an argument list, never through a shell.
class WindowOpener {
public:
    explicit WindowOpener(QString program) : program_(std::move(program)) {}
    // Whether the program could be started.
    bool open(const SearchPair &pair) const;

private:
    QString program_;
};

} // namespace solvano::search
