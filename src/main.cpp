// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commandline.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

// A command runs here with Qt Core alone; the window program is a module
// (windowmain.cpp) loaded only when the window opens: beside this binary in
// the build tree, otherwise where the package installs it, found from this
// binary's own folder so that any installation prefix works.
namespace {

// The folder of this binary, with its final slash.
std::string ownFolder() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return "./";
    std::string folder(self, std::size_t(length));
    folder.resize(folder.rfind('/') + 1);
    return folder;
}

std::string windowModulePath() {
    const std::string folder = ownFolder();
    const std::string beside = folder + SOLVANO_WINDOW_MODULE_NAME;
    if (access(beside.c_str(), R_OK) == 0)
        return beside;
    return folder + SOLVANO_WINDOW_MODULE_FROM_BINARY;
}

// Qt aborts the process when it finds no display; a sentence says it
// instead. Wayland's default socket counts, as Qt would find it unnamed.
bool displayNamed() {
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return true;
    }
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && access((std::string(runtime) + "/wayland-0").c_str(), F_OK) == 0;
}

int runWindow(int argc, char **argv) {
    if (!displayNamed()) {
        std::fputs("Solvano's window needs a display, and none is named (DISPLAY or "
                   "WAYLAND_DISPLAY); the command line works without one (see \"solvano "
                   "--help\")\n",
                   stderr);
        return 1;
    }
    const std::string path = windowModulePath();
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "The window cannot be opened: %s\n", dlerror());
        return 1;
    }
    using WindowMain = int (*)(int, char **);
    auto windowMain = reinterpret_cast<WindowMain>(dlsym(module, "solvanoWindowMain"));
    if (!windowMain) {
        std::fprintf(stderr, "The window cannot be opened: %s\n", dlerror());
        return 1;
    }
    return windowMain(argc, argv);
}

} // namespace

int main(int argc, char **argv) {
    if (!solvano::cli::isCommandLine(argc, argv))
        return runWindow(argc, argv);
    QStringList windowArguments;
    const int status = solvano::cli::runCommandLine(argc, argv, windowArguments);
    if (windowArguments.isEmpty())
        return status;
    // `show` with no Solvano running: this process opens the window.
    std::vector<std::string> texts{argv[0]};
    for (const QString &argument : windowArguments)
        texts.push_back(argument.toStdString());
    std::vector<char *> arguments;
    for (std::string &text : texts)
        arguments.push_back(text.data());
    arguments.push_back(nullptr);
    return runWindow(int(texts.size()), arguments.data());
}
