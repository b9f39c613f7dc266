// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <functional>
#include <span>

// The program's command line: conversions on any day, the table of rates
// and the updates, with no window and no display.
namespace solvano::cli {

// A command of one of the command line's programs: `solvano` hands each
// program the commands it holds, so that a conversion never loads what an
// update or the window's bus needs.
struct Command {
    const char *name;
    std::function<int(int argc, char **argv, const QStringList &arguments)> run;
};

// Runs the command argv[1] names among `commands`, or prints the help or
// the version: 0 done, 1 a rate is missing or an update failed (the reason
// on standard error), 2 a wrong command line.
int runCommandLine(int argc, char **argv, std::span<const Command> commands);

} // namespace solvano::cli
