// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>

// Which of the ECB's feeds keeps a whole history complete. Only the ECB's
// working days after the newest day held count as missing: older days are
// never judged by the calendar, since the ECB kept days of its own (it
// published on Good Friday 1999 and was shut on 31 December 1999 and 2001).
namespace solvano {

class HistoryStore;

enum class HistoryGap {
    None,   // not the whole history, or nothing the daily rates do not bring
    Recent, // the 90-day feed reaches back to the first day missing
    Whole,  // too long away: the whole history again
};

// `newestHeld` is the newest day the store holds; invalid for none.
// `wholeHistory`: the store holds the ECB's first day. At most the latest
// publication missing is no gap: the daily rates bring it.
HistoryGap historyGap(bool wholeHistory, QDate newestHeld, const QDateTime &now);

// The same, read from the store: a short read, no write.
HistoryGap historyGap(const HistoryStore &store, const QDateTime &now);

} // namespace solvano
