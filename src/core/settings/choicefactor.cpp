// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/choicefactor.h"

#include "core/currencies/boundedtext.h"
#include "core/currencies/currency.h"
#include "core/settings/model.h"
#include "platform/errors.h"
#include "platform/numtext.h"

namespace solvano {
namespace {

// Only a rate this system cannot read gets its default: typed, downloaded
// and restored rates reach the factor.
void putDefaults(RateBook &book, bool dotNotation, QChar separator) {
    for (const Currency *currency : fieldCurrencies()) {
        const QString code(currency->code);
        const BookRate rate = book.rate(code).value_or(BookRate{});
        if (!convertsToFloat(rate.text, decimalMarkOf(rate, separator)))
            book.setFieldText(code, dotNotation ? QString(currency->field.dotDefault)
                                                : QString(currency->field.commaDefault));
    }
}

// A factor beyond the range of the program's reals: the box names the rate
// that took it there, so the user knows which to correct.
[[noreturn]] void throwNamingTheRate(const MathError &error, const Conversion &conversion,
                                     const RateBook &book, QChar separator) {
    for (const Currency *currency : fieldCurrencies()) {
        const BookRate rate = *book.rate(QString(currency->code));
        try {
            perEuro(rate, separator);
        } catch (const MathError &) {
            throw MathError(
                QStringLiteral("The rate of %1, %2, is too large: %3")
                    .arg(QString(currency->name), boundedText(rate.text), error.message()));
        }
    }
    // A quotient beyond the range names the pair's rates; a zero rate keeps
    // the design's message.
    if (error.message() != QLatin1String("Floating point overflow"))
        throw error;
    QStringList rates;
    for (const QString &name : {conversion.primary, conversion.secondary}) {
        const Currency *currency = findCurrency(name);
        if (currency && rateFieldOf(QString(currency->code)))
            rates << QStringLiteral("%1 (%2)").arg(name,
                                                   boundedText(book.text(QString(currency->code))));
    }
    if (rates.isEmpty())
        throw error;
    throw MathError(QStringLiteral("The rates of %1 give no factor: %2")
                        .arg(rates.join(QStringLiteral(", ")), error.message()));
}

} // namespace

QString choiceFactor(const Conversion &conversion, RateBook &book, QChar decimalSeparator,
                     std::optional<Language> language) {
    if (const std::optional<Currency> missing =
            firstWithoutRate(conversion.primary, conversion.secondary, book))
        throw Error(missingRateText(QString(missing->name), QString(missing->code), language));
    putDefaults(book, conversion.dotNotation, decimalSeparator);
    try {
        return factorFromBook(conversion.primary, conversion.secondary, book, decimalSeparator);
    } catch (const MathError &error) {
        throwNamingTheRate(error, conversion, book, decimalSeparator);
    }
}

} // namespace solvano
