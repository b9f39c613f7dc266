// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/errors.h"

#include <QChar>
#include <QString>
#include <functional>

// The two readers of a downloaded rates document. They write through the
// sink as they go, so a reader that stops on a bad rate keeps what it wrote.
namespace solvano {

class LineStore;
struct RateSources;

enum class RateField { Dollar, Pound, Yen, Peso, Franc, Crown }; // rates window Edit1..Edit6

struct RateSink {
    std::function<void(RateField, const QString &)> setRate;
    std::function<void(const QString &)> setDate;
};

enum class SourceKind { Teletext, Quotes, Ecb, Other };

// Exact, case-sensitive comparison of the address with the known sources.
SourceKind classifySource(const QString &address, const RateSources &sources);

// Five rates by keyword and column, and the date below the last
// "BANCA D'ITALIA". `today` is the current date as the system's short date
// format writes it; its 7th and 8th characters complete the page's year.
// Throws ConvertError on a rate that is not a number.
void readTeletext(const LineStore &lines, bool dotNotation, QChar decimalSeparator,
                  const QString &today, const RateSink &sink);

// A quotes file that cannot be what it claims to be.
class QuotesError : public Error {
    using Error::Error;
};

// Lines 0..5 are the rates, line 6 the date; a missing line leaves its field.
// With dot notation the rate lines are first rewritten in the store itself
// (commas among their first 6 characters become dots), so the store keeps
// the dotted lines after the read. A date line longer than 64 characters
// throws QuotesError before anything, store or field, changes.
void readQuotesRewritingStore(LineStore &lines, bool dotNotation, const RateSink &sink);

} // namespace solvano
