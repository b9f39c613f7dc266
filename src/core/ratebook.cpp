// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ratebook.h"

#include "core/ecbcalendar.h"
#include "core/ratereaders.h"
#include "core/sources.h"
#include "platform/numtext.h"
#include "platform/real48.h"

namespace solvano {

long double perEuro(const BookRate &rate, QChar decimalSeparator) {
    // A book mixes two notations: a field's text has the system's mark, the other rates a dot.
    // With a comma as the mark, "1,2948" of a field and "7.5345" of another currency both read
    // correctly.
    const QChar separator =
        rate.notation == BookRate::Notation::System ? decimalSeparator : QLatin1Char('.');
    // Rounded to a 48-bit real before any division, so a factor comes from the rounded rates and
    // its last digits can depend on this step.
    return roundToReal48(strToFloat(rate.text, separator));
}

RateBook RateBook::atStart() {
    RateBook book;
    // Set first so that setFieldText stamps each rate with this day.
    book.setFieldsDay(QString(kFieldsStartDay));
    for (const Currency *currency : fieldCurrencies())
        book.setFieldText(QString(currency->code), QString(currency->field.startText));
    return book;
}

std::optional<BookRate> RateBook::rate(const QString &code) const {
    const auto found = rates_.constFind(code);
    if (found == rates_.cend())
        return std::nullopt;
    return *found;
}

QString RateBook::text(const QString &code) const {
    // Empty both for a code not in the book and for one with an empty text; rate() tells them
    // apart.
    return rates_.value(code).text;
}

void RateBook::setFieldText(const QString &code, const QString &text) {
    rates_.insert(code, {text, fieldsDate_, BookRate::Notation::System});
}

// Copies the texts alone: the rates take this book's day, and a code that `other` lacks keeps what
// it had.
void RateBook::setFieldTextsOf(const RateBook &other) {
    for (const Currency *currency : fieldCurrencies()) {
        const QString code(currency->code);
        if (other.contains(code))
            setFieldText(code, other.text(code));
    }
}

// Keeps the day as written, for showing, and as a date, for the rates. Fields already in the book
// move to the new day; none is added, and the other currencies keep their own days.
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
    // A field shows the day's text just as it was written; any other currency has its own date
    // turned into text.
    if (rateFieldOf(code))
        return fieldsDay_;
    return ratesDayText(rates_.value(code).day);
}

QString RateBook::shownText(const QString &code, QChar decimalSeparator) const {
    const BookRate rate = rates_.value(code);
    QString text = rate.text.trimmed();
    // A field's text has the system's mark already, so only the dot notation is changed: "7.5345"
    // becomes "7,5345" with a comma.
    if (rate.notation == BookRate::Notation::Dot)
        text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

void RateBook::setOtherRate(const QString &code, const QString &text, QDate day) {
    rates_.insert(code, {text, day, BookRate::Notation::Dot});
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
    // Looks up the first field alone, which answers for all of them as long as they are entered
    // together, as atStart does.
    return contains(QString(fieldCurrencies().front()->code));
}

// Fills the day and the texts separately on a copy. A book with a day but no fields gets the start
// texts under its own day, since setFieldTextsOf does not bring the start day along.
RateBook RateBook::orStart() const {
    RateBook book = *this;
    const RateBook start = atStart();
    if (book.fieldsDay().isEmpty())
        book.setFieldsDay(start.fieldsDay());
    if (!book.hasFields())
        book.setFieldTextsOf(start);
    return book;
}

void RateBook::takeDocument(const QList<QPair<QString, QString>> &rates,
                            const std::optional<QString> &writtenDay) {
    // Before the loop, so that setFieldText stamps the new day on each field.
    if (writtenDay)
        setFieldsDay(*writtenDay);
    // Without a written day the fields are still updated and keep the earlier day, but the other
    // currencies are passed over, as each needs a valid day of its own.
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
    // Comes before the test of `typed` and the address, which therefore have no effect on these
    // currencies.
    if (currency.rate == Currency::Rate::Ecb)
        return FloatingOrigin::Ecb;
    if (typed || classifySource(address, sources) != SourceKind::Ecb)
        return FloatingOrigin::OtherOrTyped;
    // At the ECB's address a field counts as the ECB's only if marked so; the rest have a rate of
    // their own.
    return currency.field.fromEcb ? FloatingOrigin::Ecb : FloatingOrigin::OwnRate;
}

std::optional<Currency> firstWithoutRate(const QString &primary, const QString &secondary,
                                         const RateBook &book) {
    // Finds beforehand the case in which factorFromBook would throw MissingRateError, the primary
    // first. Unknown names, fixed rates and fields are passed over.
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
        return perEuro(book.rate(code).value_or(BookRate{{}, {}, BookRate::Notation::System}),
                       decimalSeparator);
    };
    // The values are dropped: the only effect can be a failed read, so a field that is no number
    // stops the conversion even when the pair does not use it.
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
        // Unlike a field, which falls back to an empty text, an ECB currency missing from the book
        // has an error of its own that names it.
        if (!found)
            throw MissingRateError(currency);
        return perEuro(*found, decimalSeparator);
    };

    // An unknown primary is worth nothing; an unknown secondary divides by one.
    long double primaryPerEuro = 0;
    long double secondaryPerEuro = 1;
    // An unknown name leaves this as it is, so it turns false only when a known currency of the
    // pair is outside the group.
    bool firstSeventeenPair = true;
    if (const Currency *currency = findCurrency(primary)) {
        primaryPerEuro = rateOf(*currency);
        firstSeventeenPair = currency->group == Currency::Group::FirstSeventeen;
    }
    if (const Currency *currency = findCurrency(secondary)) {
        secondaryPerEuro = rateOf(*currency);
        firstSeventeenPair =
            firstSeventeenPair && currency->group == Currency::Group::FirstSeventeen;
    }
    return pairFactor(primaryPerEuro, secondaryPerEuro, firstSeventeenPair, decimalSeparator);
}

} // namespace solvano
