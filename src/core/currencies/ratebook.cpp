// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/ratebook.h"

#include "core/currencies/decimalmark.h"
#include "core/currencies/downloadedrate.h"
#include "core/currencies/ecbcalendar.h"
#include "core/currencies/sources.h"
#include "platform/numtext.h"
#include "platform/real48.h"

namespace solvano {

QChar decimalMarkOf(const BookRate &rate, QChar decimalSeparator) {
    switch (rate.notation) {
    case BookRate::Notation::System:
        break;
    case BookRate::Notation::Dot:
        return QLatin1Char('.');
    case BookRate::Notation::Comma:
        return QLatin1Char(',');
    }
    return decimalSeparator;
}

long double perEuro(const BookRate &rate, QChar decimalSeparator) {
    return roundToReal48(strToFloat(rate.text, decimalMarkOf(rate, decimalSeparator)));
}

BookRate::Notation savedNotation(const QString &text, bool dotNotationSaved) {
    const bool comma = text.contains(u',');
    const bool dot = text.contains(u'.');
    if (comma != dot)
        return comma ? BookRate::Notation::Comma : BookRate::Notation::Dot;
    return dotNotationSaved ? BookRate::Notation::Dot : BookRate::Notation::Comma;
}

// The start texts are written with commas, as the program was made; a
// system of another decimal mark shows and reads them with its own.
RateBook RateBook::atStart(QChar decimalSeparator) {
    RateBook book;
    book.setFieldsDay(QString(kFieldsStartDay));
    for (const Currency *currency : fieldCurrencies()) {
        const QString code(currency->code);
        QString text(currency->field.startText);
        text.replace(QLatin1Char(','), decimalSeparator);
        book.setFieldText(code, text, BookRate::Notation::System);
        book.rates_[code].startValue = true;
    }
    return book;
}

std::optional<BookRate> RateBook::rate(const QString &code) const {
    const auto found = rates_.constFind(code);
    if (found == rates_.cend())
        return std::nullopt;
    return *found;
}

QString RateBook::text(const QString &code) const {
    return rates_.value(code).text;
}

void RateBook::setFieldText(const QString &code, const QString &text, BookRate::Notation notation) {
    rates_.insert(code, {text, fieldsDate_, notation, false});
}

void RateBook::setFieldDefault(const QString &code) {
    if (const Currency::Field *field = rateFieldOf(code))
        rates_.insert(code,
                      {QString(field->dotDefault), fieldsDate_, BookRate::Notation::Dot, true});
}

bool RateBook::readsWell(const QString &code, QChar decimalSeparator) const {
    const BookRate rate = rates_.value(code, BookRate{{}, {}, BookRate::Notation::System, false});
    const QChar mark = decimalMarkOf(rate, decimalSeparator);
    const RateVerdict verdict = judgeRate(rate.text, mark);
    return verdict != RateVerdict::NotPositive && verdict != RateVerdict::OutOfRange &&
           convertsToFloat(rate.text, mark);
}

void RateBook::setFieldTextsOf(const RateBook &other) {
    for (const Currency *currency : fieldCurrencies()) {
        const QString code(currency->code);
        if (const auto rate = other.rate(code)) {
            rates_.insert(code, *rate);
            rates_[code].day = fieldsDate_;
        }
    }
}

void RateBook::setFieldsDay(const QString &written) {
    fieldsDay_ = written;
    fieldsDate_ = dayOfRatesText(written);
    for (const Currency *currency : fieldCurrencies()) {
        const auto found = rates_.find(QString(currency->code));
        if (found != rates_.end())
            found->day = fieldsDate_;
    }
}

QString RateBook::shownDay(const QString &code) const {
    if (rateFieldOf(code))
        return fieldsDay_;
    return ratesDayText(rates_.value(code).day);
}

QString RateBook::shownText(const QString &code, QChar decimalSeparator) const {
    const BookRate rate = rates_.value(code);
    const QString text = rate.text.trimmed();
    if (rate.notation == BookRate::Notation::Dot && !rateFieldOf(code))
        return withDecimalMark(text, decimalSeparator);
    return text;
}

void RateBook::setOtherRate(const QString &code, const QString &text, QDate day) {
    rates_.insert(code, {text, day, BookRate::Notation::Dot, false});
}

QMap<QString, BookRate> RateBook::otherRates() const {
    QMap<QString, BookRate> others;
    for (auto it = rates_.cbegin(); it != rates_.cend(); ++it) {
        if (!rateFieldOf(it.key()))
            others.insert(it.key(), it.value());
    }
    return others;
}

bool RateBook::hasFields() const {
    return contains(QString(fieldCurrencies().front()->code));
}

RateBook RateBook::orStart(QChar decimalSeparator) const {
    RateBook book = *this;
    const RateBook start = atStart(decimalSeparator);
    if (book.fieldsDay().isEmpty())
        book.setFieldsDay(start.fieldsDay());
    if (!book.hasFields())
        book.setFieldTextsOf(start);
    return book;
}

RateBook RateBook::forConversion(QChar decimalSeparator) const {
    RateBook book = orStart(decimalSeparator);
    for (const Currency *currency : fieldCurrencies()) {
        const QString code(currency->code);
        if (!book.readsWell(code, decimalSeparator))
            book.setFieldDefault(code);
    }
    return book;
}

void RateBook::takeDocument(const QList<QPair<QString, QString>> &rates,
                            const std::optional<QString> &writtenDay) {
    if (writtenDay)
        setFieldsDay(*writtenDay);
    const QDate day = writtenDay ? fieldsDate_ : QDate();
    for (const auto &[code, text] : rates) {
        if (rateFieldOf(code))
            setFieldText(code, text);
        else if (day.isValid())
            setOtherRate(code, text, day);
    }
}

FloatingOrigin floatingOrigin(const Currency &currency, const QString &address, bool typed,
                              const RateSources &sources) {
    if (currency.rate == Currency::Rate::Ecb)
        return FloatingOrigin::Ecb;
    if (typed || classifySource(address, sources) != SourceKind::Ecb)
        return FloatingOrigin::OtherOrTyped;
    return currency.field.fromEcb ? FloatingOrigin::Ecb : FloatingOrigin::OwnRate;
}

std::optional<Currency> firstWithoutRate(const QString &primary, const QString &secondary,
                                         const RateBook &book) {
    for (const QString &name : {primary, secondary}) {
        const Currency *currency = findCurrency(name);
        if (currency && currency->rate == Currency::Rate::Ecb &&
            !book.contains(QString(currency->code)))
            return *currency;
    }
    return std::nullopt;
}

QString factorFromBook(const QString &primary, const QString &secondary, const RateBook &book,
                       QChar decimalSeparator, RatesRead read) {
    // A field without a text reads as an empty one: no number.
    auto fieldRate = [&](const Currency &currency) {
        const QString code(currency.code);
        return perEuro(
            book.rate(code).value_or(BookRate{{}, {}, BookRate::Notation::System, false}),
            decimalSeparator);
    };
    if (read == RatesRead::AllSix) {
        for (const Currency *currency : fieldCurrencies())
            fieldRate(*currency);
    }
    auto rateOf = [&](const Currency &currency) -> long double {
        switch (currency.rate) {
        case Currency::Rate::Fixed:
            return roundToReal48(currency.fixedRate);
        case Currency::Rate::Field:
            return fieldRate(currency);
        case Currency::Rate::Ecb:
            break;
        }
        const std::optional<BookRate> found = book.rate(QString(currency.code));
        if (!found)
            throw MissingRateError(currency);
        return perEuro(*found, decimalSeparator);
    };

    // An unknown primary is worth nothing; an unknown secondary divides by one.
    long double primaryPerEuro = 0;
    long double secondaryPerEuro = 1;
    if (const Currency *currency = findCurrency(primary))
        primaryPerEuro = rateOf(*currency);
    if (const Currency *currency = findCurrency(secondary))
        secondaryPerEuro = rateOf(*currency);
    return pairFactor(primaryPerEuro, secondaryPerEuro, decimalSeparator);
}

} // namespace solvano
