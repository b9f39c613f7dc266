// SPDX-License-Identifier: GPL-3.0-or-later
#include "programs/packageprogram.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// Plain C calls and fixed buffers: the launcher then needs no C++ library,
// whose loading alone would cost the window's first paint a millisecond.
namespace solvano {
namespace {

// Writes `folder` + `name` into `path`; false when it does not fit.
bool join(char (&path)[PATH_MAX], const char *folder, std::size_t folderLength, const char *middle,
          const char *name) {
    const std::size_t middleLength = std::strlen(middle);
    const std::size_t nameLength = std::strlen(name);
    if (folderLength + middleLength + nameLength + 1 > sizeof path)
        return false;
    std::memcpy(path, folder, folderLength);
    std::memcpy(path + folderLength, middle, middleLength);
    std::memcpy(path + folderLength + middleLength, name, nameLength + 1);
    return true;
}

} // namespace

bool packageProgram(const char *name, char (&path)[PATH_MAX]) {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::size_t folderLength = 0;
    if (length > 0) {
        self[length] = '\0';
        folderLength = std::size_t(std::strrchr(self, '/') - self) + 1;
    } else {
        std::strcpy(self, "./");
        folderLength = 2;
    }
    if (join(path, self, folderLength, "", name) && access(path, X_OK) == 0)
        return true;
    return join(path, self, folderLength, SOLVANO_PROGRAMS_FROM_BINARY, name);
}

int runPackageProgram(const char *name, char **argv) {
    char path[PATH_MAX];
    if (!packageProgram(name, path)) {
        std::fprintf(stderr, "Solvano cannot start %s: its path is too long\n", name);
        return 1;
    }
    execv(path, argv);
    std::fprintf(stderr, "Solvano cannot start %s: %s\n", path, std::strerror(errno));
    return 1;
}

} // namespace solvano
