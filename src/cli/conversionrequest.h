// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/language.h"
#include "core/history/historystore.h"
#include "core/settings/settingsstore.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// One conversion asked for on the command line or on a line of a batch:
// AMOUNT FROM [TO], with an optional day.
namespace solvano::cli {

struct ConversionRequest {
    QString amount; // with a dot
    QString from;   // ISO codes, upper case; `to` the euro when left out
    QString to;
    std::optional<QDate> day;
};

// What a name several currencies share, or an unknown one, is answered
// with: the main window's pair (ISO codes) listed first, in the program's
// language.
struct NameChoices {
    QStringList first;
    std::optional<Language> language;
};
NameChoices nameChoices(const StoredSettings &stored, std::optional<Language> language);

// No conversion needs more characters than this, as arguments joined by
// blanks or as a line of a batch, its day included.
inline constexpr qsizetype kLongestConversion = 256;

// The words of a conversion, split at blanks. Throws UsageError for a
// text longer than kLongestConversion, before any work on its words.
QStringList conversionWords(const QString &text);

// Reads "AMOUNT FROM [TO]" from words split at blanks; a currency is what
// the currency finder takes, a name of several words ("USA Dollars",
// "lire turche") whole, a whole name before a start of one. A code outside
// the program's currencies is taken only when `anyCode` (past days take the
// history's other codes; holdsCode() judges them once the history is read).
// Throws UsageError for more words than an amount and two of the longest
// names (before any currency is looked for), a malformed amount, a name
// several currencies share (naming them) or a currency that is neither a
// code nor a name (naming up to five close ones). Only names no longer than
// the longest are looked for, so the time is linear in the words.
ConversionRequest parseRequest(const QStringList &words, bool anyCode,
                               const NameChoices &choices = {});

// Throws UsageError when a code is neither one of the program's currencies
// nor one the history holds.
void checkCodesHeld(const ConversionRequest &request, const HistorySnapshot &history);

// Whether the request is answered from the history: a day given that is not today.
bool usesHistory(const ConversionRequest &request, QDate today);

} // namespace solvano::cli
