// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/errors.h"

#include <QChar>
#include <QDateTime>

// The reader of the European Central Bank's euro reference rates.
namespace solvano {

class LineStore;
struct RateSink;

// The document is not the ECB's rates, or lacks what the update needs.
class EcbError : public Error {
    using Error::Error;
};

// Parses the lines, joined by line feeds, as one XML document, with
// namespaces. The first ECB `Cube` with a `time` gives the day; the ECB
// `Cube`s inside it with `currency` and `rate` give the rates (units per
// euro, decimal dot). USD, GBP, JPY, CHF and NOK go to the dollar, pound,
// yen, franc and crown fields in the general format with the given decimal
// separator; then the other currencies the program knows without a fixed
// rate, as the ECB writes them; then the day as DD.MM.YYYY. The peso
// is left alone, and a currency with a fixed rate is never taken, even where
// an old document lists it. Throws EcbError before writing anything when
// the document is not XML, has no valid day or one after today at `now`
// (isAfterToday), or lacks one of the five, or gives any rate it would write
// one that judgeRate does not find Plausible. Document text in a message is
// cut with boundedText.
void readEcb(const LineStore &lines, QChar decimalSeparator, const QDateTime &now,
             const RateSink &sink);

} // namespace solvano
