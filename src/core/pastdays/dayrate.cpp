// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pastdays/dayrate.h"

#include "core/currencies/currency.h"
#include "platform/numtext.h"

namespace solvano {
namespace {

NoDayRate noRate(const QString &code, NoDayRate::Reason reason, QDate day) {
    return NoDayRate{code, reason, day, {}, {}};
}

DayRateResult ecbRateOnDay(const QString &code, QDate day, const HistorySnapshot &history) {
    if (day < kFirstEcbDay) {
        NoDayRate none = noRate(code, NoDayRate::Reason::BeforeFirstRate, day);
        none.since = kFirstEcbDay;
        return none;
    }
    const std::optional<QDate> published = history.publicationOnOrBefore(day);
    // The last publication may be earlier than `day`, as on a weekend. holds() is asked as well,
    // so that an old rate is not passed off as the rate of a day the history does not cover.
    if (!history.holds(day) || !published)
        return noRate(code, NoDayRate::Reason::NotHeld, day);
    const HistoryRateText *rate = history.rate(code, *published);
    if (!rate) {
        // Both reasons carry the publication that was looked in; only an unreadable entry also
        // carries the store's path.
        const bool unreadable = history.isUnreadable(code, *published);
        NoDayRate none = noRate(
            code, unreadable ? NoDayRate::Reason::Unreadable : NoDayRate::Reason::NotPublished,
            day);
        none.dayUsed = *published;
        if (unreadable)
            none.store = history.storePath();
        return none;
    }
    DayRate found;
    found.code = code;
    found.origin = DayRate::Origin::Ecb;
    const std::string_view digits = rate->view();
    found.text = QString::fromLatin1(digits.data(), qsizetype(digits.size()));
    // The publication's day, not the one asked for.
    found.day = *published;
    found.perEuro = strToFloat(found.text, QLatin1Char('.'));
    return found;
}

} // namespace

QDate euroDayOf(const QString &code) {
    const Currency *currency = findCurrencyByCode(code);
    return currency ? currency->euroDay() : QDate();
}

DayRateResult rateOnDay(const QString &code, QDate day, const HistorySnapshot &history,
                        QDate today) {
    if (day > today)
        return noRate(code, NoDayRate::Reason::AfterToday, day);
    if (day < kFirstFixedDay) {
        NoDayRate none = noRate(code, NoDayRate::Reason::BeforeFirstRate, day);
        const QDate euroDay = euroDayOf(code);
        // Before the ECB's first day, only a currency whose euro day is the first fixed day has a
        // rate to point to.
        none.since = euroDay == kFirstFixedDay ? kFirstFixedDay : kFirstEcbDay;
        return none;
    }
    const Currency *currency = findCurrencyByCode(code);
    // Turned away before the history is asked, whatever that may hold for the code.
    if (currency && currency->rate == Currency::Rate::Field && !currency->field.fromEcb)
        return noRate(code, NoDayRate::Reason::OwnRateOnlyToday, day);
    if (currency && currency->rate == Currency::Rate::Fixed) {
        const QDate euroDay = currency->euroDay();
        // From the euro day on the fixed rate applies to each later day; earlier days fall through
        // to the ECB's history below.
        if (day >= euroDay) {
            DayRate fixed;
            fixed.code = QString(currency->code);
            fixed.origin = DayRate::Origin::Fixed;
            fixed.text = QString(currency->fixedText);
            fixed.day = euroDay;
            fixed.perEuro = currency->fixedRate;
            return fixed;
        }
    }
    // A code outside the table is still looked up as given, since the history may hold currencies
    // the table does not list.
    return ecbRateOnDay(currency ? QString(currency->code) : code, day, history);
}

} // namespace solvano
