// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pairconversion.h"

#include "core/currency.h"
#include "core/downloadedrate.h"
#include "core/ecbcalendar.h"
#include "core/model.h"
#include "core/ratefields.h"
#include "core/sources.h"
#include "platform/clock.h"
#include "platform/numtext.h"

namespace solvano {
namespace {

QString withDot(QString text, QChar separator) {
    if (separator != QLatin1Char('.'))
        text.replace(separator, QLatin1Char('.'));
    return text;
}

QString withSeparator(QString text, QChar separator) {
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

const Currency &currencyOf(const QString &code) {
    const Currency *currency = findCurrencyByCode(code);
    if (!currency)
        throw NoRateError(NoDayRate{code, NoDayRate::Reason::OnlyPastDays, today(), {}, {}});
    return *currency;
}

bool isEuro(const QString &code) {
    return code == QLatin1String("EUR");
}

void addUsed(QList<RateUsed> &list, const RateUsed &used) {
    if (isEuro(used.code))
        return;
    for (const RateUsed &known : list) {
        if (known.code == used.code)
            return;
    }
    list.append(used);
}

RateUsed usedOf(const DayRate &rate) {
    RateUsed used;
    used.code = rate.code;
    used.kind = rate.origin == DayRate::Origin::Fixed ? RateUsed::Kind::Fixed : RateUsed::Kind::Ecb;
    used.day = rate.day;
    return used;
}

} // namespace

NoRateError::NoRateError(NoDayRate reason)
    : Error(QStringLiteral("There is no rate for %1 on %2")
                .arg(reason.code, reason.day.toString(Qt::ISODate))),
      why(std::move(reason)) {}

TodayRates todayRates(const StoredSettings &stored, QChar decimalSeparator) {
    TodayRates rates;
    rates.decimalSeparator = decimalSeparator;
    rates.texts = stored.rates.value_or(Rates{}.texts);
    for (const RateFieldRow &row : kRateFields) {
        QString &text = rates.texts[static_cast<std::size_t>(row.field)];
        // The load drops a number no currency can have; the configuration's
        // Next puts the default in place of any rate it cannot read. Here it
        // is the default this system reads, whatever the notation chosen:
        // a conversion with no window has no Next to correct it.
        const RateVerdict verdict = judgeRate(text, decimalSeparator);
        if (verdict == RateVerdict::NotPositive || verdict == RateVerdict::OutOfRange ||
            !convertsToFloat(text, decimalSeparator))
            text = QLatin1String(decimalSeparator == QLatin1Char('.') ? row.dotDefault
                                                                      : row.commaDefault);
    }
    rates.ecb = stored.ecbRates;
    rates.day = dayOfRatesText(stored.day.value_or(Rates{}.day));
    rates.address = stored.address.value_or(rateSources().ecb);
    return rates;
}

TodayRate todayRate(const QString &code, const TodayRates &rates) {
    const Currency &currency = currencyOf(code);
    TodayRate rate;
    rate.used.code = QString(currency.code);
    switch (currency.rate) {
    case Currency::Rate::Fixed:
        rate.used.kind = RateUsed::Kind::Fixed;
        rate.used.day = QDate(currency.euroYear, 1, 1);
        rate.text = QString(currency.fixedText);
        break;
    case Currency::Rate::Field: {
        const bool ecbAddress = classifySource(rates.address, rateSources()) == SourceKind::Ecb;
        if (ecbAddress && currency.field == RateField::Cop) {
            rate.used.kind = RateUsed::Kind::OwnRate;
        } else {
            rate.used.kind = ecbAddress ? RateUsed::Kind::Ecb : RateUsed::Kind::OtherAddress;
            rate.used.day = rates.day;
            rate.used.address = rates.address;
        }
        rate.text =
            withDot(rates.texts[static_cast<std::size_t>(currency.field)], rates.decimalSeparator);
        break;
    }
    case Currency::Rate::Ecb: {
        rate.used.kind = RateUsed::Kind::Ecb;
        const auto found = rates.ecb.constFind(rate.used.code);
        if (found != rates.ecb.cend()) {
            rate.used.day = found->day;
            rate.text = found->rate;
        }
        break;
    }
    }
    return rate;
}

PairConversion convertToday(const QString &amount, const QString &from, const QString &to,
                            const TodayRates &rates) {
    const Currency &primary = currencyOf(from);
    const Currency &secondary = currencyOf(to);
    const QChar separator = rates.decimalSeparator;
    PairConversion conversion;
    const QString factor =
        conversionFactorText(QString(primary.name), QString(secondary.name), rates.texts, rates.ecb,
                             separator, RatesRead::PairOnly);
    conversion.result =
        withDot(convertedAmount(withSeparator(amount, separator), factor, separator), separator);
    conversion.factor = withDot(factor, separator);
    addUsed(conversion.rates, todayRate(from, rates).used);
    addUsed(conversion.rates, todayRate(to, rates).used);
    return conversion;
}

PairConversion convertOnDay(const QString &amount, const QString &from, const QString &to,
                            QDate day, const HistorySnapshot &history, QDate today) {
    const DayRateResult primary = rateOnDay(from, day, history, today);
    if (const auto *none = std::get_if<NoDayRate>(&primary))
        throw NoRateError(*none);
    const DayRateResult secondary = rateOnDay(to, day, history, today);
    if (const auto *none = std::get_if<NoDayRate>(&secondary))
        throw NoRateError(*none);
    const DayRate &first = std::get<DayRate>(primary);
    const DayRate &second = std::get<DayRate>(secondary);

    PairConversion conversion;
    conversion.factor =
        factorOfEuroRates(first.perEuro, second.perEuro,
                          isFirstSeventeen(from) && isFirstSeventeen(to), QLatin1Char('.'));
    conversion.result = convertedAmount(amount, conversion.factor, QLatin1Char('.'));
    addUsed(conversion.rates, usedOf(first));
    addUsed(conversion.rates, usedOf(second));
    return conversion;
}

} // namespace solvano
