// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/commandlinetexts.h"
#include "core/currencies/language.h"
#include "core/pastdays/pairconversion.h"
#include "core/settings/settingsstore.h"
#include "platform/errors.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// What every command shares: its words, its statuses and what it reads.
namespace solvano::cli {

enum Status { Done = 0, Failed = 1, WrongUsage = 2 };

// A wrong command line: status 2, the message on standard error.
class UsageError : public Error {
    using Error::Error;
};

// The language the saved settings select, read once: the command line's
// sentences follow it, as the windows do. None (English) when none is saved
// or the settings cannot be read.
std::optional<Language> savedLanguage();
// One of the command line's own sentences in that language.
QString sentence(CommandLineText text);

// Every line the command line prints goes through terminalText: a line
// may quote a file name, a path, an address, a server or the settings.
void printOut(const QString &line); // a line on standard output
// A help of several lines, in the saved language, as it is written.
void printHelp(CommandLineText help);
void printError(const QString &line); // a line on standard error
bool outputIsTerminal();

// The text with every character that could steer a terminal written out:
// the C0 and C1 controls and DEL as \xNN, the format characters (the
// bidirectional overrides and isolates, zero widths) and the line and
// paragraph separators as \uNNNN. Nothing else changes.
QString terminalText(const QString &text);

// Text from the command line, standard input or the settings, as a message
// quotes it: at most `limit` characters with an ellipsis, through
// terminalText, so that no input can move the cursor or retitle the
// terminal.
QString shownInput(const QString &text, qsizetype limit = 64);

// The saved settings and the language they select, read once.
struct Setup {
    StoredSettings stored;
    std::optional<Language> language;
    QDate today;
};
Setup readSetup();
// Today's rates as every face converts with them, the newest day the store
// of past rates holds over the saved ones when they follow the ECB; nothing
// is written.
TodayRates currentRates(const Setup &setup);

// Everything after the first `--`, which ends the options: the arguments
// keep what was before it.
QStringList takeOperands(QStringList &arguments);
// Splits `--on DAY` / `--on=DAY` off the arguments; nothing when absent.
// Throws UsageError for a missing or malformed day.
std::optional<QDate> takeDayOption(QStringList &arguments);
// Removes every one of `names` from the arguments; whether any was there.
bool takeFlag(QStringList &arguments, std::initializer_list<const char *> names);
// Throws UsageError for any argument left that looks like an option.
void refuseOptions(const QStringList &arguments, const QString &command);

int convertCommand(QStringList arguments);
int ratesCommand(QStringList arguments);
// Fills `windowArguments` when no running Solvano took the conversion.
int showCommand(QStringList arguments, QStringList &windowArguments);
int updateCommand(int argc, char **argv, QStringList arguments);

} // namespace solvano::cli
