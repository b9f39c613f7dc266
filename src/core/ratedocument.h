// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model.h"

#include <QByteArray>

// Reading a downloaded document into the rates it gives, the one way for
// the rates window's Ok and the automatic refresh.
namespace solvano {

class LineStore;

// By the kind of the address the document came from; nothing for another
// address. A reader that stops on a bad rate throws, and what it read
// before stays in `document`. A quotes file's rate lines are rewritten in
// the store itself with dot notation.
void readRatesDocument(LineStore &lines, SourceKind kind, bool dotNotation,
                       DocumentRates &document);

// An ECB document, all or nothing.
DocumentRates readEcbDocument(QByteArray document);

} // namespace solvano
