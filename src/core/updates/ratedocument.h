// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/model.h"
#include "platform/clock.h"

#include <QByteArray>
#include <QDateTime>

// Reading a downloaded document into the rates it gives, the one way for
// the rates window's Ok and the automatic refresh.
namespace solvano {

class LineStore;

// By the kind of the address the document came from; nothing for another
// address. `now` decides which days are after today and, in local time,
// completes a teletext page's year; a caller off the window's thread passes
// the time it started with. A reader that stops on a bad rate throws, and
// what it read before stays in `document`. A quotes file's rate lines are
// rewritten in the store itself with dot notation.
void readRatesDocument(LineStore &lines, SourceKind kind, bool dotNotation, DocumentRates &document,
                       const QDateTime &now = currentTime());

// An ECB document, all or nothing.
DocumentRates readEcbDocument(QByteArray document, const QDateTime &now = currentTime());

} // namespace solvano
