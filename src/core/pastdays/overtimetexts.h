// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/language.h"
#include "core/settings/seriesrange.h"

#include <QString>
#include <optional>

// The captions and messages of the "Rates over time" window in the
// program's four languages, English when none is selected. A caption's '&'
// marks its Alt key; none repeats within the window in any language.
namespace solvano {

enum class OverTimeText {
    Heading, // the window's name
    From,    // the currency boxes' labels
    To,
    Amount,
    Day,
    Result,
    Range,
    Copy,
    SaveCsv,
    Download,
    Cancel,
    NotHeld,     // in the chart's place while the whole history is not held
    NothingHeld, // no day at all is held
    Reading,     // the download has arrived, the history is being read
    Downloaded,  // %1: kilobytes so far
    Imported,    // %1: days written, %2: of how many
    ImportDone,  // %1: days, %2: first day, %3: last day
    Failed,      // %1: the address, %2: what failed and where
    Cancelled,
    ChartName,    // %1: the first currency, %2: the second
    SaveCsvTitle, // the file dialog's title
    CsvFiles,     // the file dialog's filter
    NotADay,      // %1: the day field's text
};

QString overTimeText(OverTimeText text, std::optional<Language> language);

// "1 month", ..., "all since 1999".
QString rangeName(SeriesRange range, std::optional<Language> language);

} // namespace solvano
