// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/settingsrestore.h"

#include "core/currencies/currency.h"
#include "core/currencies/downloadedrate.h"
#include "core/currencies/sources.h"
#include "core/settings/model.h"
#include "platform/errors.h"
#include "platform/regional.h"

namespace solvano {
namespace {

// A restored factor is known to come from the restored rates only when they
// give it (in an earlier version's six decimals too); one they do not, a
// hand edit, is of an origin not known. A pair of fixed rates speaks of
// them whatever its factor.
FactorBasis restoredBasis(const Conversion &conversion, const Rates &rates) {
    if (!pairUsesFloatingRates(conversion.primary, conversion.secondary))
        return {};
    FactorBasis unknown;
    unknown.kind = FactorBasis::Kind::Unknown;
    try {
        const QString factor =
            factorFromBook(conversion.primary, conversion.secondary, rates.book,
                           regionalSettings().decimalSeparator, RatesRead::PairOnly);
        if (!factorComesFrom(conversion.factor, factor))
            return unknown;
    } catch (const Error &) {
        return unknown;
    }
    return FactorBasis::fromRates(rates);
}

} // namespace

// The design-time address is a teletext page that no longer exists: where no
// address was saved, the ECB's takes its place, so a new user gets current
// rates instead of those of 1999.
void restoreRates(Model &model, const StoredSettings &stored) {
    Rates rates;
    rates.book = stored.rates.orStart(regionalSettings().decimalSeparator);
    // The saved six stay none until their first save; their day is known.
    RateBook saved = stored.rates;
    saved.setFieldsDay(rates.book.fieldsDay());
    // A number no currency can have counts as unreadable, so that the
    // configuration's Next puts its default in its place.
    for (const Currency *currency : fieldCurrencies()) {
        const QString code(currency->code);
        const BookRate rate = *rates.book.rate(code);
        const RateVerdict verdict =
            judgeRate(rate.text, decimalMarkOf(rate, regionalSettings().decimalSeparator));
        if (verdict == RateVerdict::NotPositive || verdict == RateVerdict::OutOfRange)
            rates.book.setFieldText(code, QString());
    }
    rates.address = stored.address.value_or(rateSources().ecb);
    rates.origin = Rates::Origin::Restored;
    model.setRates(rates);
    model.setSavedRates({saved, rates.address});
}

void restoreChoice(Model &model, const StoredSettings::Choice &choice) {
    Conversion conversion = model.conversion();
    conversion.primary = choice.primary;
    conversion.secondary = choice.secondary;
    conversion.factor = choice.factor;
    conversion.basis = restoredBasis(conversion, model.rates());
    model.setConversion(conversion);
}

void startInSystemNotation(Model &model, QChar decimalSeparator) {
    if (decimalSeparator != QLatin1Char('.'))
        return;
    Conversion conversion = model.conversion();
    conversion.dotNotation = true;
    conversion.factor.replace(QLatin1Char(','), QLatin1Char('.'));
    model.setConversion(conversion);
}

} // namespace solvano
