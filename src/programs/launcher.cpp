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

} // namespace

int main(int argc, char **argv) {
    return solvano::runPackageProgram(
        namesCommand(argc, argv) ? "solvano-command" : "solvano-window", argv);
}
