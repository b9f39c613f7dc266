// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliio.h"
#include "cli/commandline.h"

#include <array>

// The command line's conversions and table of rates, the help and the
// version: Qt Core, SQLite and the core, no network, ZIP, bus or widget.
int main(int argc, char **argv) {
    using namespace solvano::cli;
    const std::array<Command, 2> commands{{
        {"convert",
         [](int, char **, const QStringList &arguments) { return convertCommand(arguments); }},
        {"rates",
         [](int, char **, const QStringList &arguments) { return ratesCommand(arguments); }},
    }};
    return runCommandLine(argc, argv, commands);
}
