// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commandline.h"

#include "cli/cliio.h"
#include "platform/filesizesignal.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstring>

namespace solvano::cli {
namespace {

bool isHelp(const char *argument) {
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0 ||
           std::strcmp(argument, "help") == 0;
}

bool isVersion(const char *argument) {
    return std::strcmp(argument, "--version") == 0;
}

// Nothing Qt says reaches a terminal: every failure has its own sentence.
void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

// The caller must make sure that argv[1] exists, as it is compared without a check. Help and
// version are tested before the table, so a command with one of those names would never run.
int run(int argc, char **argv, std::span<const Command> commands) {
    const char *command = argv[1];
    if (isHelp(command)) {
        printHelp(CommandLineText::MainHelp);
        return Done;
    }
    if (isVersion(command)) {
        printOut(QStringLiteral("solvano " SOLVANO_VERSION));
        return Done;
    }
    // The words after the command are decoded from the local encoding. A command gets them along
    // with the raw argc and argv, which still include the program and command names.
    QStringList arguments;
    for (int i = 2; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Names must match exactly, case included, and the first match gives the exit status.
    for (const Command &each : commands) {
        if (std::strcmp(command, each.name) == 0)
            return each.run(argc, argv, arguments);
    }
    // Thrown rather than printed, so that runCommandLine turns it into status 2 like other wrong
    // usage.
    throw UsageError(
        sentence(CommandLineText::NotACommand).arg(shownInput(QString::fromLocal8Bit(command))));
}

} // namespace

int runCommandLine(int argc, char **argv, std::span<const Command> commands) {
    // Installed before any command runs, so that messages from its first Qt calls are already
    // dropped.
    qInstallMessageHandler(silence);
    // A file-size limit makes a write fail with its reason instead of
    // ending the program.
    ignoreFileSizeSignal();
    // The order of the handlers matters. UsageError derives from Error and must come first, or a
    // wrong command line would end with status 1 instead of 2. In the same way std::bad_alloc must
    // precede std::exception.
    try {
        return run(argc, argv, commands);
    } catch (const UsageError &error) {
        printError(error.message());
        return WrongUsage;
    } catch (const Error &error) {
        printError(error.message());
        return Failed;
    } catch (const std::bad_alloc &) {
        printError(QStringLiteral("Out of memory"));
        return Failed;
    } catch (const std::exception &error) {
        printError(QString::fromUtf8(error.what()));
        return Failed;
    }
}

} // namespace solvano::cli
