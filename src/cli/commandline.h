// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The program's command line: conversions on any day, the table of rates
// and the updates, with no window and no display.
namespace solvano::cli {

// Whether the arguments name a command (or ask for help or the version)
// rather than the window with Qt's own options.
bool isCommandLine(int argc, char **argv);

// Runs it: 0 done, 1 a rate is missing or an update failed (the reason on
// standard error), 2 a wrong command line. `show` with no running Solvano
// to take it leaves in `windowArguments` what the window program opens with.
int runCommandLine(int argc, char **argv, QStringList &windowArguments);

} // namespace solvano::cli
