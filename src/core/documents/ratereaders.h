// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/sources.h"
#include "platform/errors.h"

#include <QChar>
#include <QDateTime>
#include <QString>
#include <functional>

// The two readers of a downloaded rates document. What a server could plant
// (a rate outside what a currency can have, a day after today) is checked
// before the first write, and refuses the whole document. Past those checks
// the readers write through the sink as they go, so the teletext reader
// stopping on a rate that is no number keeps what it wrote before.
namespace solvano {

class LineStore;

// Where a reader writes: a rate by ISO code (one of the six rate fields'
// in the field's notation; a currency without a field, which only the
// ECB's documents give, with a decimal dot), and the day as written.
struct RateSink {
    std::function<void(const QString &, const QString &)> setRate;
    std::function<void(const QString &)> setDate;
};

// A teletext page that cannot be the day's rates.
class TeletextError : public Error {
    using Error::Error;
};

// Five rates by keyword and column, and the date below the last
// "BANCA D'ITALIA". `today` is the current date as the system's short date
// format writes it; its 7th and 8th characters complete the page's year, and
// when the day so completed is after today at `now` (a page of 31/12 read
// on 2 January), the year before. Throws TeletextError before writing
// anything when a rate that is a number is not a plausible one (judgeRate),
// or when the page's DD.MM.YYYY day is after today (isAfterToday). Throws
// ConvertError on a rate that is no number, keeping the rows before it.
void readTeletext(const LineStore &lines, bool dotNotation, QChar decimalSeparator,
                  const QString &today, const QDateTime &now, const RateSink &sink);

// A quotes file that cannot be what it claims to be.
class QuotesError : public Error {
    using Error::Error;
};

// Lines 0..5 are the rates, line 6 the date; a missing line leaves its field.
// With dot notation the rate lines are first rewritten in the store itself
// (commas among their first 6 characters become dots), so the store keeps
// the dotted lines after the read. Each line's text is written as it is:
// a rate line that is no number too, and one with a sign or an exponent
// whose value lies within the bounds ("1,2E3" is 1200 and stays "1,2E3").
// Throws QuotesError before anything, store or field, changes, when the date
// line is longer than 64 characters, when a rate line that reads as a number
// (decimal comma or dot, exponent or not) lies outside 0.0001 to below
// 10,000,000 (zero and below included), or when the date line, white space
// around it aside, is a DD.MM.YYYY day after today at `now` (isAfterToday).
void readQuotesRewritingStore(LineStore &lines, bool dotNotation, const QDateTime &now,
                              const RateSink &sink);

} // namespace solvano
