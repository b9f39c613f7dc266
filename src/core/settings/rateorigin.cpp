// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/rateorigin.h"

#include "core/currencies/boundedtext.h"
#include "core/currencies/currency.h"
#include "core/currencies/ecbcalendar.h"
#include "core/currencies/sources.h"
#include "core/settings/model.h"

namespace solvano {
namespace {

// Turns the basis kept with the current factor into what the tooltip tells. rateOriginOf chooses
// by the kind of basis, and for a basis of rates asks originOf about each currency of the pair
// that needs telling. The rates come from the basis, so an edit made after the factor was computed
// does not show. The update failures come from the model as it is now.
constexpr qsizetype kLongestReason = 200;

using CurrencyKind = RateOrigin::CurrencyOrigin::Kind;

// The rate of one currency of the pair, by what the factor was computed
// from. The peso is never the ECB's: it publishes none.
RateOrigin::CurrencyOrigin originOf(const Currency &currency, const FactorBasis &basis,
                                    const QDateTime &now, const RateSources &sources) {
    RateOrigin::CurrencyOrigin origin{QString(currency.name), CurrencyKind::Fixed, QString()};
    const QString code(currency.code);
    if (currency.rate == Currency::Rate::Fixed)
        return origin;
    // Tested before the address is looked at, so a rate the program started with is told as such
    // even when the address is the ECB's.
    if (const std::optional<BookRate> rate = basis.book.rate(code); rate && rate->startValue) {
        origin.kind = CurrencyKind::StartValue;
        return origin;
    }
    const QString day = basis.book.shownDay(code);
    switch (floatingOrigin(currency, basis.address, basis.typed, sources)) {
    case FloatingOrigin::Ecb:
        // The address alone does not prove a rate: the book may hold none for this currency, and
        // then no day is given either.
        if (!basis.book.contains(code)) {
            origin.kind = CurrencyKind::NoRate;
            break;
        }
        origin.kind = ratesAreDue(day, now) ? CurrencyKind::EcbBehind : CurrencyKind::Ecb;
        // The day is kept as text and may come from a document or the settings, so its length is
        // bounded before it is shown.
        origin.day = boundedText(day);
        break;
    case FloatingOrigin::OtherOrTyped:
        origin.kind = CurrencyKind::Other;
        origin.day = boundedText(day);
        break;
    case FloatingOrigin::OwnRate:
        origin.kind = CurrencyKind::OwnRate;
        break;
    }
    return origin;
}

} // namespace

RateOrigin rateOriginOf(const Model &model, const QDateTime &now, const RateSources &sources) {
    RateOrigin origin;
    const Conversion &conversion = model.conversion();
    const FactorBasis &basis = conversion.basis;
    switch (basis.kind) {
    case FactorBasis::Kind::Fixed:
        // Returns before the failures are filled in, as a failed update cannot affect a fixed
        // pair. An unknown basis does go on to them.
        origin.kind = RateOrigin::Kind::FixedRate;
        return origin;
    case FactorBasis::Kind::Unknown:
        origin.kind = RateOrigin::Kind::Unknown;
        break;
    case FactorBasis::Kind::Rates:
        origin.kind = RateOrigin::Kind::PerCurrency;
        for (const QString &name : {conversion.primary, conversion.secondary}) {
            const Currency *currency = findCurrency(name);
            // The euro needs no rate of its own, and a pair of the same currency twice is told
            // once. Dollar and euro thus give one entry, and a name not in the table gives none.
            if (!currency || currency->code == QLatin1StringView("EUR") ||
                (!origin.currencies.isEmpty() && origin.currencies.first().name == name))
                continue;
            origin.currencies.append(originOf(*currency, basis, now, sources));
        }
        break;
    }
    // A server's words inside a reason are cut too, at a length that leaves
    // the program's own sentences whole.
    auto tell = [](const std::optional<RefreshFailure> &failure, QString &time, QString &reason) {
        if (!failure)
            return;
        // Written in local time, whatever time zone the failure was recorded in.
        time = failure->when.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        reason = boundedText(failure->reason, kLongestReason);
    };
    tell(model.refreshFailure(), origin.failureTime, origin.failureReason);
    tell(model.daysFailure(), origin.daysFailureTime, origin.daysFailureReason);
    return origin;
}

} // namespace solvano
