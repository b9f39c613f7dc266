// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ratedocument.h"

#include "core/ecbreader.h"
#include "core/linestore.h"
#include "platform/clock.h"
#include "platform/regional.h"

namespace solvano {

// Picks the reader for a downloaded document by its source kind and hands it the sink of the
// caller's DocumentRates, which the reader fills as it goes. An address of no known kind leaves
// the rates untouched.
void readRatesDocument(LineStore &lines, SourceKind kind, bool dotNotation,
                       DocumentRates &document) {
    const RegionalSettings &regional = regionalSettings();
    switch (kind) {
    case SourceKind::Teletext:
        readTeletext(lines, dotNotation, regional.decimalSeparator,
                     today().toString(regional.shortDateFormat), document.sink());
        break;
    case SourceKind::Quotes:
        // Takes no decimal separator, since the lines are passed on as text and not parsed as
        // numbers.
        readQuotesRewritingStore(lines, dotNotation, document.sink());
        break;
    case SourceKind::Ecb:
        readEcb(lines, regional.decimalSeparator, document.sink());
        break;
    case SourceKind::Other:
        break;
    }
}

// Fills a local result, so a throw from the reader discards the rates read until then.
DocumentRates readEcbDocument(QByteArray document) {
    LineStore lines;
    lines.append(std::move(document));
    DocumentRates result;
    readRatesDocument(lines, SourceKind::Ecb, false, result);
    return result;
}

} // namespace solvano
