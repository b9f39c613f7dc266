// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/ratedocument.h"

#include "core/documents/ecbreader.h"
#include "core/documents/linestore.h"
#include "platform/regional.h"

namespace solvano {

// Chooses the reader by the document's kind and lets it write through the sink of the caller's
// document, so what was read before a throw remains there. The teletext and ECB readers also get
// the regional decimal separator. readEcbDocument() wraps raw bytes in a LineStore and takes the
// same path.
void readRatesDocument(LineStore &lines, SourceKind kind, bool dotNotation, DocumentRates &document,
                       const QDateTime &now) {
    const RegionalSettings &regional = regionalSettings();
    switch (kind) {
    case SourceKind::Teletext:
        readTeletext(lines, dotNotation, regional.decimalSeparator,
                     now.toLocalTime().date().toString(regional.shortDateFormat), now,
                     document.sink());
        break;
    case SourceKind::Quotes:
        readQuotesRewritingStore(lines, dotNotation, now, document.sink());
        break;
    case SourceKind::Ecb:
        readEcb(lines, regional.decimalSeparator, now, document.sink());
        break;
    case SourceKind::Other:
        break;
    }
}

DocumentRates readEcbDocument(QByteArray document, const QDateTime &now) {
    LineStore lines;
    lines.append(std::move(document));
    DocumentRates result;
    // A throw here discards the local result, so the caller never sees part of a document.
    readRatesDocument(lines, SourceKind::Ecb, false, result, now);
    return result;
}

} // namespace solvano
