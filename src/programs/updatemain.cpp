// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliio.h"
#include "cli/commandline.h"

#include <array>

// `solvano update`: the only command that loads the network, TLS and ZIP
// libraries.
int main(int argc, char **argv) {
    using namespace solvano::cli;
    const std::array<Command, 1> commands{{
        {"update",
         [](int count, char **values, const QStringList &arguments) {
             return updateCommand(count, values, arguments);
         }},
    }};
    return runCommandLine(argc, argv, commands);
}
