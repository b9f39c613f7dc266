// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commandline.h"
#include "programs/packageprogram.h"

#include <string>
#include <vector>

// The command line's program: Qt Core and the core, no widget.
int main(int argc, char **argv) {
    QStringList windowArguments;
    const int status = solvano::cli::runCommandLine(argc, argv, windowArguments);
    if (windowArguments.isEmpty())
        return status;
    // `show` with no Solvano running: the window program opens it, in a
    // process of its own that keeps nothing of this one.
    std::vector<std::string> texts{argv[0]};
    for (const QString &argument : windowArguments)
        texts.push_back(argument.toStdString());
    std::vector<char *> arguments;
    for (std::string &text : texts)
        arguments.push_back(text.data());
    arguments.push_back(nullptr);
    return solvano::runPackageProgram("solvano-window", arguments.data());
}
