// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pastdays/pairconversion.h"

#include "core/currencies/currency.h"
#include "core/currencies/decimalmark.h"
#include "core/currencies/downloadedrate.h"
#include "core/currencies/ecbcalendar.h"
#include "core/currencies/sources.h"
#include "core/settings/model.h"
#include "platform/clock.h"
#include "platform/numtext.h"

namespace solvano {
namespace {

const Currency &currencyOf(const QString &code) {
    const Currency *currency = findCurrencyByCode(code);
    // A code known only to the history has no entry among the currencies and thus no rate of
    // today. It is refused with that reason, which noRateText turns into a sentence.
    if (!currency)
        throw NoRateError(NoDayRate{code, NoDayRate::Reason::OnlyPastDays, today(), {}, {}});
    return *currency;
}

bool isEuro(const QString &code) {
    return code == QLatin1String("EUR");
}

// Leaves out the euro, which needs no rate, and a code already listed. After two calls the list
// holds two entries at most: none for euro to euro, one for dollar to dollar.
void addUsed(QList<RateUsed> &list, const RateUsed &used) {
    if (isEuro(used.code))
        return;
    for (const RateUsed &known : list) {
        if (known.code == used.code)
            return;
    }
    list.append(used);
}

// The saved rates were typed by nobody: a document or the rates window's
// Next brought them.
RateUsed::Kind floatingKind(const Currency &currency, const QString &address) {
    switch (floatingOrigin(currency, address, false, rateSources())) {
    case FloatingOrigin::Ecb:
        return RateUsed::Kind::Ecb;
    case FloatingOrigin::OtherOrTyped:
        return RateUsed::Kind::OtherAddress;
    case FloatingOrigin::OwnRate:
        break;
    }
    return RateUsed::Kind::OwnRate;
}

} // namespace

// The base class is initialized before the member, so the message is built from `reason` before it
// is moved into `why`.
NoRateError::NoRateError(NoDayRate reason)
    : Error(QStringLiteral("There is no rate for %1 on %2")
                .arg(reason.code, reason.day.toString(Qt::ISODate))),
      why(std::move(reason)) {}

namespace {

TodayRates todayRatesFrom(const RateBook &saved, const QString &address, SavedPair pair,
                          QChar decimalSeparator) {
    TodayRates rates;
    rates.decimalSeparator = decimalSeparator;
    rates.book = saved.forConversion(decimalSeparator);
    rates.address = address;
    rates.pair = std::move(pair);
    return rates;
}

} // namespace

TodayRates todayRates(const StoredSettings &stored, QChar decimalSeparator) {
    // A default Conversion supplies the pair and factor to use when the settings hold no choice.
    const Conversion firstPair;
    SavedPair pair{firstPair.primary, firstPair.secondary, firstPair.factor};
    if (stored.choice)
        pair = {stored.choice->primary, stored.choice->secondary, stored.choice->factor};
    // With no address saved, the rates count as the ECB's.
    return todayRatesFrom(stored.rates, stored.address.value_or(rateSources().ecb), std::move(pair),
                          decimalSeparator);
}

TodayRates todayRatesOf(const Model &model, QChar decimalSeparator) {
    const Conversion &conversion = model.conversion();
    return todayRatesFrom(model.savedBook(), model.savedAddress(),
                          {conversion.primary, conversion.secondary, conversion.factor},
                          decimalSeparator);
}

RateInUse pastRate(const DayRate &rate) {
    RateInUse inUse;
    inUse.used.code = rate.code;
    inUse.used.kind =
        rate.origin == DayRate::Origin::Fixed ? RateUsed::Kind::Fixed : RateUsed::Kind::Ecb;
    inUse.used.day = rate.day;
    inUse.text = rate.text;
    return inUse;
}

// Finds today's rate of one currency and its origin. When the book has none, the kind is still set
// but the text stays empty, and that is the sign of a missing rate.
RateInUse todayRate(const QString &code, const TodayRates &rates) {
    const Currency &currency = currencyOf(code);
    RateInUse rate;
    rate.used.code = QString(currency.code);
    switch (currency.rate) {
    case Currency::Rate::Fixed:
        rate.used.kind = RateUsed::Kind::Fixed;
        rate.used.day = currency.euroDay();
        rate.text = QString(currency.fixedText);
        break;
    case Currency::Rate::Field:
    case Currency::Rate::Ecb:
        rate.used.kind = floatingKind(currency, rates.address);
        if (rate.used.kind == RateUsed::Kind::OtherAddress)
            rate.used.address = rates.address;
        if (const std::optional<BookRate> found = rates.book.rate(rate.used.code)) {
            // A start value came from no source, so it replaces the kind set above and drops the
            // address with it. Otherwise the book's day is taken over, except for the user's own
            // rate, whose day stays unset.
            if (found->startValue)
                rate.used = {rate.used.code, RateUsed::Kind::StartValue, {}, {}};
            else if (rate.used.kind != RateUsed::Kind::OwnRate)
                rate.used.day = found->day;
            // The text may use another decimal mark. It leaves here with a dot, as the fixed rates
            // and those of past days have it.
            rate.text =
                withDot(found->text.trimmed(), decimalMarkOf(*found, rates.decimalSeparator));
        }
        break;
    }
    return rate;
}

PairConversion convertToday(const QString &amount, const QString &from, const QString &to,
                            const TodayRates &rates) {
    const Currency &primary = currencyOf(from);
    const Currency &secondary = currencyOf(to);
    const QString primaryName(primary.name);
    const QString secondaryName(secondary.name);
    PairConversion conversion;
    // Computed for the saved pair too, since it is compared with the saved factor below. An error
    // here therefore ends the conversion even when a factor is saved.
    const QString computed = withDot(factorFromBook(primaryName, secondaryName, rates.book,
                                                    rates.decimalSeparator, RatesRead::PairOnly),
                                     rates.decimalSeparator);
    // The direction counts: if dollar to euro is saved, euro to dollar is not the saved pair and
    // uses the computed factor.
    const bool savedPair =
        primaryName == rates.pair.primary && secondaryName == rates.pair.secondary;
    // The saved factor wins over the computed one, even when the two differ.
    conversion.factor = savedPair ? factorWithDot(rates.pair.factor) : computed;
    // The factor has a dot by now on either path, so the result is written with a dot too,
    // whatever the system's separator.
    conversion.result = convertedAmount(amount, conversion.factor, QLatin1Char('.'));
    if (savedPair && pairUsesFloatingRates(primaryName, secondaryName) &&
        !factorComesFrom(rates.pair.factor, computed)) {
        // The saved factor does not follow from the rates held, so naming them as its origin would
        // be false. One entry without a code stands in place of both currencies.
        conversion.rates.append({QString(), RateUsed::Kind::FactorUnknown, {}, {}});
        return conversion;
    }
    addUsed(conversion.rates, todayRate(from, rates).used);
    addUsed(conversion.rates, todayRate(to, rates).used);
    return conversion;
}

PairConversion convertOnDay(const QString &amount, const QString &from, const QString &to,
                            QDate day, const HistorySnapshot &history, QDate today) {
    // The `from` side is looked up first, so when neither currency has a rate on the day, the
    // error names that one.
    const DayRateResult primary = rateOnDay(from, day, history, today);
    if (const auto *none = std::get_if<NoDayRate>(&primary))
        throw NoRateError(*none);
    const DayRateResult secondary = rateOnDay(to, day, history, today);
    if (const auto *none = std::get_if<NoDayRate>(&secondary))
        throw NoRateError(*none);
    // References into the two results above, which must outlive them; both variants hold a DayRate
    // by now, so std::get cannot throw.
    const DayRate &first = std::get<DayRate>(primary);
    const DayRate &second = std::get<DayRate>(secondary);

    PairConversion conversion;
    // The factor is made from the two numbers of units per euro, so the euro links the pair and no
    // direct rate is needed.
    conversion.factor = pairFactor(first.perEuro, second.perEuro, QLatin1Char('.'));
    // Worked out from the factor's text, not from the two rates again, so the result agrees with
    // the factor given beside it.
    conversion.result = convertedAmount(amount, conversion.factor, QLatin1Char('.'));
    addUsed(conversion.rates, pastRate(first).used);
    addUsed(conversion.rates, pastRate(second).used);
    return conversion;
}

} // namespace solvano
