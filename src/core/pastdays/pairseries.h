// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/history/historystore.h"
#include "core/settings/seriesrange.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// A pair's factor on each ECB publication day over a range of days, by the
// rules of a rate on a day (dayrate.h) and the factor's digits of a
// conversion on that day (pairconversion.h): a day on which either currency
// has no rate is a gap, never bridged.
namespace solvano {

struct SeriesPoint {
    QDate day;
    QString factor; // with a dot, as a conversion on that day gives it
    // For people, with a dot: the rate as the ECB (or the Council) wrote it
    // where the factor is one, a currency per euro; else the factor.
    QString shown;
    double value = 0;
};

struct PairSeries {
    QDate first; // the range asked
    QDate last;
    // Every point, oldest first; a new run starts at each index of
    // runStarts (the first is 0): consecutive ECB days with a rate are joined,
    // a run of days without one, or days the store does not hold, part them.
    std::vector<SeriesPoint> points;
    std::vector<std::size_t> runStarts;
    // Both currencies have their fixed rates over the whole range.
    bool fixed = false;
    // A currency of the pair changes from the ECB's rate to its fixed rate
    // inside the range, on this day; invalid otherwise.
    QDate euroDay;
    QString euroDayCode;
    // The first day of the lowest and of the highest factor.
    std::optional<std::size_t> lowest;
    std::optional<std::size_t> highest;

    // The point on `day`, or the nearest before it; the first point when
    // every point is later.
    std::optional<std::size_t> pointOnOrBefore(QDate day) const;
};

// `from` and `to` are ISO codes. The points are the snapshot's publication
// days from `first` to `last` (a fixed pair with no days held gets its two
// ends).
PairSeries pairSeries(const QString &from, const QString &to, QDate first, QDate last,
                      const HistorySnapshot &history, QDate today);

} // namespace solvano
