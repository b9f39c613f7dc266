// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <climits>

// The package's programs find each other from their own folder: side by
// side in the build tree and in the package's private program folder, and
// from the public binary's folder by the relative path the build gives.
// Plain C++, no Qt: the launcher loads nothing before it hands over.
namespace solvano {

// Writes into `path` the package's program `name`: beside this one when it
// is there, else relative to this one's folder (SOLVANO_PROGRAMS_FROM_BINARY).
// False when the path does not fit.
bool packageProgram(const char *name, char (&path)[PATH_MAX]);

// Replaces this process with the package's program `name`, with `argv`
// (argv[0] kept, so the program is named as the user called it). Returns
// only on failure, after saying why on standard error; the status to exit with.
int runPackageProgram(const char *name, char **argv);

} // namespace solvano
