// SPDX-License-Identifier: GPL-3.0-or-later
#include "programs/packageprogram.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace solvano {
namespace {

// The folder of this program, with its final slash.
std::string ownFolder() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return "./";
    std::string folder(self, std::size_t(length));
    folder.resize(folder.rfind('/') + 1);
    return folder;
}

} // namespace

std::string packageProgram(const char *name) {
    const std::string folder = ownFolder();
    const std::string beside = folder + name;
    if (access(beside.c_str(), X_OK) == 0)
        return beside;
    return folder + SOLVANO_PROGRAMS_FROM_BINARY + name;
}

int runPackageProgram(const char *name, char **argv) {
    const std::string path = packageProgram(name);
    execv(path.c_str(), argv);
    std::fprintf(stderr, "Solvano cannot start %s: %s\n", path.c_str(), std::strerror(errno));
    return 1;
}

} // namespace solvano
