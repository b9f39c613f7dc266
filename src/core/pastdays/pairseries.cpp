// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pastdays/pairseries.h"

#include "core/currencies/currency.h"
#include "core/pastdays/dayrate.h"

#include <algorithm>

namespace solvano {
namespace {

// The day the currency's fixed rate began, when it began inside the range
// after the euro's own first day: the line changes there.
QDate euroDayInside(const QString &code, QDate first, QDate last) {
    const QDate euroDay = euroDayOf(code);
    // A start on `first` itself counts as outside, since the whole range then has the fixed rate
    // already; a start on `last` counts as inside. In a range from 01.12.2022 to 31.01.2023, a
    // fixed rate since 01.01.2023 is inside.
    if (!euroDay.isValid() || euroDay <= kFirstFixedDay || euroDay <= first || euroDay > last)
        return {};
    return euroDay;
}

bool fixedFrom(const QString &code, QDate first) {
    const QDate euroDay = euroDayOf(code);
    // The later of the two days is the limit, so a range that begins before kFirstFixedDay still
    // counts as fixed for a currency whose fixed rate began by that day.
    return euroDay.isValid() && euroDay <= std::max(first, kFirstFixedDay);
}

// Every day between two publications is held: no document left a hole there.
bool heldBetween(const HistorySnapshot &history, QDate earlier, QDate later) {
    // Both ends are left out: two neighbouring days have nothing between them and pass.
    for (QDate day = earlier.addDays(1); day < later; day = day.addDays(1)) {
        if (!history.holds(day))
            return false;
    }
    return true;
}

// Turns days into points for one pair, remembering the last rates and their texts. It holds the
// history by reference, so the snapshot must outlive it.
class SeriesBuilder {
public:
    SeriesBuilder(const QString &from, const QString &to, const HistorySnapshot &history,
                  QDate today)
        : from_(from), to_(to), history_(history), today_(today) {}

    // The factor on `day`, or nothing when either currency has no rate.
    std::optional<SeriesPoint> pointOn(QDate day) {
        const DayRateResult primary = rateOnDay(from_, day, history_, today_);
        const DayRateResult secondary = rateOnDay(to_, day, history_, today_);
        const auto *first = std::get_if<DayRate>(&primary);
        const auto *second = std::get_if<DayRate>(&secondary);
        if (!first || !second)
            return std::nullopt;
        SeriesPoint point;
        point.day = day;
        // Most days repeat a pair of rates only for fixed rates; the text of
        // the last factor saves the formatting then.
        if (first->perEuro != lastPrimary_ || second->perEuro != lastSecondary_) {
            lastPrimary_ = first->perEuro;
            lastSecondary_ = second->perEuro;
            // The value is read back from the written factor, so extremes and changes are computed
            // from its digits, not from the unrounded quotient.
            lastFactor_ = pairFactor(first->perEuro, second->perEuro, QLatin1Char('.'));
            lastValue_ = lastFactor_.toDouble();
            // Against the euro the factor is the first currency's own rate, so the text that came
            // with that rate is shown.
            lastShown_ = to_ == QLatin1String("EUR") ? first->text : lastFactor_;
        }
        point.factor = lastFactor_;
        point.shown = lastShown_;
        point.value = lastValue_;
        return point;
    }

private:
    QString from_;
    QString to_;
    const HistorySnapshot &history_;
    QDate today_;
    // No rate is negative, so the first call finds a difference and fills the texts.
    long double lastPrimary_ = -1;
    long double lastSecondary_ = -1;
    QString lastFactor_;
    QString lastShown_;
    double lastValue_ = 0;
};

// Strict comparisons keep the earliest of equal values: for 1.2, 1.1, 1.1, 1.3 the lowest is index
// 1 and the highest index 3. Without points both stay unset.
void markExtremes(PairSeries &series) {
    for (std::size_t i = 0; i < series.points.size(); ++i) {
        const double value = series.points[i].value;
        if (!series.lowest || value < series.points[*series.lowest].value)
            series.lowest = i;
        if (!series.highest || value > series.points[*series.highest].value)
            series.highest = i;
    }
}

} // namespace

std::optional<std::size_t> PairSeries::pointOnOrBefore(QDate day) const {
    if (points.empty())
        return std::nullopt;
    // Finds the first point later than `day`; the one before it is the answer. With points on the
    // 21st, 22nd and 25th, the 24th gives index 2 here and 1 in the end. The points must be in day
    // order.
    const auto after = std::upper_bound(points.begin(), points.end(), day,
                                        [](QDate d, const SeriesPoint &p) { return d < p.day; });
    if (after == points.begin())
        return 0;
    return std::size_t(after - points.begin()) - 1;
}

PairSeries pairSeries(const QString &from, const QString &to, QDate first, QDate last,
                      const HistorySnapshot &history, QDate today) {
    PairSeries series;
    series.first = first;
    series.last = std::min(last, today);
    series.fixed = fixedFrom(from, first) && fixedFrom(to, first);
    // When both currencies change inside the range, the day of `from` is kept.
    for (const QString &code : {from, to}) {
        const QDate euroDay = euroDayInside(code, first, series.last);
        if (euroDay.isValid() && !series.euroDay.isValid()) {
            series.euroDay = euroDay;
            series.euroDayCode = code;
        }
    }

    SeriesBuilder builder(from, to, history, today);
    std::vector<QDate> days;
    for (qint32 julian : history.publications()) {
        const QDate day = QDate::fromJulianDay(julian);
        if (day >= first && day <= series.last)
            days.push_back(day);
    }
    if (days.empty() && series.fixed)
        days = {std::max(first, kFirstFixedDay), series.last};

    bool joined = false;
    QDate previous;
    for (QDate day : days) {
        const std::optional<SeriesPoint> point = builder.pointOn(day);
        if (!point) {
            joined = false;
            continue;
        }
        // The index is taken before the point is appended, so it is that point's own. A fixed pair
        // ignores days not held: its rate is the same there, and its two ends alone would
        // otherwise be parted.
        if (!joined || (!series.fixed && !heldBetween(history, previous, day)))
            series.runStarts.push_back(series.points.size());
        series.points.push_back(*point);
        joined = true;
        previous = day;
    }
    markExtremes(series);
    return series;
}

} // namespace solvano
