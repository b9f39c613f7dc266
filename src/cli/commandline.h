// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The program's command line: conversions on any day, the table of rates
// and the updates, with no window and no display.
namespace solvano::cli {

// Runs it: 0 done, 1 a rate is missing or an update failed (the reason on
// standard error), 2 a wrong command line. `show` with no running Solvano
// to take it leaves in `windowArguments` what the window program opens with.
int runCommandLine(int argc, char **argv, QStringList &windowArguments);

} // namespace solvano::cli
