// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pairconversion.h"

#include "core/currency.h"
#include "core/downloadedrate.h"
#include "core/ecbcalendar.h"
#include "core/model.h"
#include "core/sources.h"
#include "platform/clock.h"
#include "platform/numtext.h"

namespace solvano {
namespace {

// With a comma as separator "1,25" becomes "1.25"; withSeparator() is the way back.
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
    // A code missing from the table may still have rates in the ECB's history, which
    // convertOnDay() reads, so the reason given is that only past days have one.
    if (!currency)
        throw NoRateError(NoDayRate{code, NoDayRate::Reason::OnlyPastDays, today(), {}, {}});
    return *currency;
}

bool isEuro(const QString &code) {
    return code == QLatin1String("EUR");
}

// Leaves out the euro, the unit the rates are counted in, and keeps a code's first entry, so a
// pair such as USD to USD lists one rate.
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

// The base class is initialised before `why`, so the message reads `reason` before the move takes
// its contents.
NoRateError::NoRateError(NoDayRate reason)
    : Error(QStringLiteral("There is no rate for %1 on %2")
                .arg(reason.code, reason.day.toString(Qt::ISODate))),
      why(std::move(reason)) {}

TodayRates todayRates(const StoredSettings &stored, QChar decimalSeparator) {
    TodayRates rates;
    rates.decimalSeparator = decimalSeparator;
    rates.book = stored.rates.orStart();
    for (const Currency *currency : fieldCurrencies()) {
        const QString code(currency->code);
        const QString text = rates.book.text(code);
        // The load drops a number no currency can have; the configuration's
        // Next puts the default in place of any rate it cannot read. Here it
        // is the default this system reads, whatever the notation chosen:
        // a conversion with no window has no Next to correct it.
        const RateVerdict verdict = judgeRate(text, decimalSeparator);
        // Either finding is enough to replace the text: a number out of bounds, or text that
        // cannot be read with this system's separator. The default is picked to match that
        // separator.
        if (verdict == RateVerdict::NotPositive || verdict == RateVerdict::OutOfRange ||
            !convertsToFloat(text, decimalSeparator))
            rates.book.setFieldText(code, decimalSeparator == QLatin1Char('.')
                                              ? QString(currency->field.dotDefault)
                                              : QString(currency->field.commaDefault));
    }
    // With no saved address the ECB's own is assumed, and the address helps decide the kind
    // todayRate() reports.
    rates.address = stored.address.value_or(rateSources().ecb);
    return rates;
}

RateInUse pastRate(const DayRate &rate) {
    RateInUse inUse;
    inUse.used.code = rate.code;
    inUse.used.kind =
        rate.origin == DayRate::Origin::Fixed ? RateUsed::Kind::Fixed : RateUsed::Kind::Ecb;
    // For rates from rateOnDay() this is the euro day of a fixed rate or the publication day of an
    // ECB one, which can precede the day asked for.
    inUse.used.day = rate.day;
    inUse.text = rate.text;
    return inUse;
}

RateInUse todayRate(const QString &code, const TodayRates &rates) {
    const Currency &currency = currencyOf(code);
    RateInUse rate;
    rate.used.code = QString(currency.code);
    switch (currency.rate) {
    case Currency::Rate::Fixed:
        rate.used.kind = RateUsed::Kind::Fixed;
        // A fixed rate is dated the first of January of the currency's euro year, not today.
        rate.used.day = QDate(currency.euroYear, 1, 1);
        rate.text = QString(currency.fixedText);
        break;
    case Currency::Rate::Field:
    case Currency::Rate::Ecb:
        rate.used.kind = floatingKind(currency, rates.address);
        if (rate.used.kind == RateUsed::Kind::OtherAddress)
            rate.used.address = rates.address;
        // Without an entry in the book the text and the day stay empty; nothing is thrown for it
        // here.
        if (const std::optional<BookRate> found = rates.book.rate(rate.used.code)) {
            // An own rate is reported without a day even if its book entry has one.
            if (rate.used.kind != RateUsed::Kind::OwnRate)
                rate.used.day = found->day;
            // Only text in the system's notation needs its separator turned; other entries are
            // passed on as they stand.
            rate.text = found->notation == BookRate::Notation::System
                            ? withDot(found->text, rates.decimalSeparator)
                            : found->text;
        }
        break;
    }
    return rate;
}

PairConversion convertToday(const QString &amount, const QString &from, const QString &to,
                            const TodayRates &rates) {
    // Unknown codes throw here, before any arithmetic.
    const Currency &primary = currencyOf(from);
    const Currency &secondary = currencyOf(to);
    const QChar separator = rates.decimalSeparator;
    PairConversion conversion;
    const QString factor = factorFromBook(QString(primary.name), QString(secondary.name),
                                          rates.book, separator, RatesRead::PairOnly);
    // The amount comes with a dot but the arithmetic works in the system's separator, so both ends
    // are turned: with a comma, "12.5" goes in as "12,5" and a result of "13,75" comes out as
    // "13.75".
    conversion.result =
        withDot(convertedAmount(withSeparator(amount, separator), factor, separator), separator);
    conversion.factor = withDot(factor, separator);
    addUsed(conversion.rates, todayRate(from, rates).used);
    addUsed(conversion.rates, todayRate(to, rates).used);
    return conversion;
}

PairConversion convertOnDay(const QString &amount, const QString &from, const QString &to,
                            QDate day, const HistorySnapshot &history, QDate today) {
    // `from` is looked up first, so when both currencies lack a rate the error names that one.
    const DayRateResult primary = rateOnDay(from, day, history, today);
    if (const auto *none = std::get_if<NoDayRate>(&primary))
        throw NoRateError(*none);
    const DayRateResult secondary = rateOnDay(to, day, history, today);
    if (const auto *none = std::get_if<NoDayRate>(&secondary))
        throw NoRateError(*none);
    const DayRate &first = std::get<DayRate>(primary);
    const DayRate &second = std::get<DayRate>(secondary);

    PairConversion conversion;
    // The two rates may be of different days: a fixed one of its euro day, an ECB one of the last
    // publication. Rates and amount already use a dot, so no separator is turned.
    conversion.factor =
        pairFactor(first.perEuro, second.perEuro, isFirstSeventeen(from) && isFirstSeventeen(to),
                   QLatin1Char('.'));
    conversion.result = convertedAmount(amount, conversion.factor, QLatin1Char('.'));
    addUsed(conversion.rates, pastRate(first).used);
    addUsed(conversion.rates, pastRate(second).used);
    return conversion;
}

} // namespace solvano
