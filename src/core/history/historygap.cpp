// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/historygap.h"

#include "core/currencies/ecbcalendar.h"
#include "core/history/historystore.h"

namespace solvano {
namespace {

// The 90-day feed's oldest day, counted back from its newest, with a few
// days' margin for a feed published a little later than ours is counted.
constexpr int kRecentFeedDays = 85;

QDate nextWorkingDay(QDate day) {
    do
        day = day.addDays(1);
    while (!isTargetWorkingDay(day));
    return day;
}

} // namespace

HistoryGap historyGap(bool wholeHistory, QDate newestHeld, const QDateTime &now) {
    const QDate latest = latestPublishedDay(now);
    if (!wholeHistory || !newestHeld.isValid() || newestHeld >= latest)
        return HistoryGap::None;
    const QDate firstMissing = nextWorkingDay(newestHeld);
    if (firstMissing >= latest)
        return HistoryGap::None;
    return firstMissing >= latest.addDays(-kRecentFeedDays) ? HistoryGap::Recent
                                                            : HistoryGap::Whole;
}

HistoryGap historyGap(const HistoryStore &store, const QDateTime &now) {
    const QDate newest =
        store.snapshot({}, kFirstEcbDay, newestPlausibleDay(now)).coveredThrough(kFirstEcbDay);
    return historyGap(newest.isValid(), newest, now);
}

} // namespace solvano
