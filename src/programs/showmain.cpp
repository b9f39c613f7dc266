// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliio.h"
#include "cli/commandline.h"
#include "programs/packageprogram.h"

#include <array>
#include <string>
#include <vector>

// `solvano show`: asks a running Solvano on the session bus, else hands
// over to the window program, in a process that keeps nothing of this one.
int main(int argc, char **argv) {
    using namespace solvano::cli;
    QStringList windowArguments;
    const std::array<Command, 1> commands{{
        {"show",
         [&windowArguments](int, char **, const QStringList &arguments) {
             return showCommand(arguments, windowArguments);
         }},
    }};
    const int status = runCommandLine(argc, argv, commands);
    if (windowArguments.isEmpty())
        return status;
    std::vector<std::string> texts{argv[0]};
    for (const QString &argument : windowArguments)
        texts.push_back(argument.toStdString());
    std::vector<char *> arguments;
    for (std::string &text : texts)
        arguments.push_back(text.data());
    arguments.push_back(nullptr);
    return solvano::runPackageProgram("solvano-window", arguments.data());
}
