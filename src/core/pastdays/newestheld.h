// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/model.h"

#include <QDateTime>
#include <QString>
#include <optional>

// Today's rates are the newest the store of past rates holds: while the
// rates follow the ECB, a day the store holds that is newer than theirs (a
// history imported, a document another program brought) counts as if the
// refresh had just brought it, without a download.
namespace solvano {

class HistoryStore;
struct TodayRates;

// The newest day the store holds, as the ECB's daily document would bring
// it: the five rates with a field in the system's notation, the others as
// the ECB wrote them, and the day as DD.MM.YYYY. None when the store holds
// no day up to today, or that day lacks one of the five. Throws
// HistoryStoreError for a store that cannot be read.
std::optional<DocumentRates> newestHeldDocument(const HistoryStore &store, const QDateTime &now);

// Whether the refresh's save would take `document` over rates of
// `savedDay` kept from `savedAddress`: the address is the ECB's and the
// document's day is newer (a saved day that is no day, or after today,
// counts as none).
bool takesOver(const QString &savedAddress, const QString &savedDay, const DocumentRates &document,
               const QDateTime &now);

// The newest day held over today's rates, as the window's save would put it
// there, without writing anything: its rates, and the factor of the main
// window's pair from them when it uses a rate that changes. A store that
// cannot be read changes nothing.
void takeNewestHeld(TodayRates &today, const HistoryStore &store, const QDateTime &now);

} // namespace solvano
