// SPDX-License-Identifier: GPL-3.0-or-later
#include "programs/packageprogram.h"

#include <cstring>

// The public `solvano`: hands over at once to the window program or to the
// command line's, so that each process loads only its own libraries and
// holds one core. It links nothing but the C library.
namespace {

bool isHelp(const char *argument) {
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0 ||
           std::strcmp(argument, "help") == 0;
}

// A command, or a request for help or the version; Qt's own options begin
// with a dash, and go to the window with the rest.
bool namesCommand(int argc, char **argv) {
    if (argc < 2)
        return false;
    const char *first = argv[1];
    return first[0] != '-' || isHelp(first) || std::strcmp(first, "--version") == 0;
}

// The program of each command: an update loads the network, TLS and ZIP
// libraries and `show` the session bus's, which a conversion never needs.
const char *programOf(int argc, char **argv) {
    if (!namesCommand(argc, argv))
        return "solvano-window";
    if (std::strcmp(argv[1], "update") == 0)
        return "solvano-update";
    if (std::strcmp(argv[1], "show") == 0)
        return "solvano-show";
    return "solvano-command";
}

} // namespace

int main(int argc, char **argv) {
    return solvano::runPackageProgram(programOf(argc, argv), argv);
}
