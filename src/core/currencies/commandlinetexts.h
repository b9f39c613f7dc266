// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/language.h"

#include <QString>
#include <optional>

// The command line's own sentences and helps in the program's four
// languages, English when none is selected. Commands, options and the
// placeholders of their values (YYYY-MM-DD, AMOUNT FROM [TO], FILE) stay as
// they are typed, in every language.
namespace solvano {

enum class CommandLineText {
    MainHelp, // solvano --help
    ConvertHelp,
    RatesHelp,
    UpdateHelp,
    ShowHelp,
    NotACommand,       // %1: what was typed
    DayNeeded,         // --on with nothing after it
    NotADay,           // %1: what was typed
    UnknownOption,     // %1: the command, %2: the option
    RatesArgument,     // %1: the first argument too many
    UpdateOneFile,     // %1: the argument too many
    UpdateArgument,    // %1: the argument too many
    BatchArguments,    // convert --batch with conversions on the command line
    BatchLine,         // %1: the line's number, %2: its failure
    TooManyCharacters, // %1: the most, %2: how many, %3: the text
    AmountAndCurrency, // fewer than two words
    TooManyWords,      // %1: the most, %2: the most of a name, %3: how many
    NotAnAmount,       // %1: what was typed
    AmountTooLarge,    // %1: the amount
    AmountTooLargeIn,  // %1: the amount, %2: its currency, %3: the other
    NoRateYet,         // %1: the currency's name, %2: its code
    FileUnreadable,    // %1: the path, %2: why
    FileTooLarge,      // %1: the path
    Reading,           // %1: the file or address
    Importing,         // %1: days, %2: the store's path
    Imported,          // %1: days, %2: first, %3: last, %4: days added, %5: rates, %6: changed
    Downloading,       // %1: the address, %2: kilobytes so far
    DaysNotAdded,      // %1: why
    NotEcbAddress,     // %1: the saved address
    SavedEcbRates,     // %1: the day
    SavedAreLatest,    // %1: the day
    NotSolvanosAnswer,
    StrangeBusOwner, // %1: the bus name, %2: what it answered
};

QString commandLineText(CommandLineText text, std::optional<Language> language);

} // namespace solvano
