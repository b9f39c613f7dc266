// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/currency.h"
#include "core/currencies/ratebook.h"
#include "platform/errors.h"
#include "support/qt_printers.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace solvano;

namespace {

// Checks how a pair of currency names becomes a conversion factor, how an amount is divided by
// that factor, and how the table of currencies is ordered and searched. Expected texts are written
// with a decimal comma, and onSystem turns them into the separator under test. defaultRates fills
// a RateBook with the six field rates, withEcb adds further rates by code, and factorFromBook
// reads that book for a primary and a secondary name. The factor comes back as a text and serves
// convertedAmount as its divisor, so field rates, factor and amount must share one separator.
const QChar separators[] = {QLatin1Char(','), QLatin1Char('.')};

// The tables are written for a decimal-comma system.
QString onSystem(const char *commaText, QChar separator) {
    // Replaces each comma in the text: "1936,27" becomes "1936.27" for a dot and stays as it is
    // for a comma. A text without one, such as "132", comes back unchanged.
    return QString::fromUtf8(commaText).replace(QLatin1Char(','), separator);
}

// The configuration's defaults in the six fields.
RateBook defaultRates(QChar separator) {
    // Position alone ties a rate to its currency, so this order must follow fieldCurrencies(). The
    // first text goes to the dollar, which is why USA Dollars against Euro gives 1,171000 further
    // down.
    const char *texts[] = {"1,171", "0,70", "132", "2000", "1,60", "8,87140"};
    RateBook rates;
    for (std::size_t i = 0; i < std::size(texts); ++i)
        rates.setFieldText(QString(fieldCurrencies()[i]->code), onSystem(texts[i], separator));
    return rates;
}

// The book with the ECB's other rates, each of its day.
RateBook withEcb(RateBook book, const QList<std::tuple<QString, QString, QDate>> &ecb) {
    // The book is taken by value and handed back, so calls nest as in
    // withEcb(defaultRates(separator), ecb). The rate texts go in as given, without onSystem.
    for (const auto &[code, rate, day] : ecb)
        book.setOtherRate(code, rate, day);
    return book;
}

TEST(ConversionFactor, PairsOnBothSeparators) {
    struct Case {
        const char *primary;
        const char *secondary;
        const char *factor; // on a comma system; a dot system shows a dot
    };
    // A factor is the primary's units per euro divided by the secondary's: 1936,27 / 1,95583 gives
    // 989,999131 for lire against marks. Names must match exactly. An unknown primary, "italian
    // liras" in small letters included, gives 0,000000, while an unknown secondary leaves the
    // primary's rate as it is, as if divided by 1.
    const Case cases[] = {
        {"Italian Liras", "Euro", "1936,270000"},
        {"German Marks", "Italian Liras", "0,001010101897"},
        {"Italian Liras", "German Marks", "989,999131"},
        {"Euro", "USA Dollars", "0,853970965"},
        {"Euro", "Euro", "1,000000"},
        {"Euro", "Portuguese Scudos", "0,004987978971"},
        {"Irish Liras", "Spanish Pesetas", "0,00473335497"},
        {"Japanese YEN", "Norvegian Crowns", "14,879275"},
        {"Lira", "Euro", "0,000000"},
        {"Italian Liras", "Lira", "1936,270000"},
        {"italian liras", "Euro", "0,000000"},
    };
    for (QChar separator : separators) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.primary) + " / " + c.secondary + " with " +
                         QString(separator).toStdString());
            EXPECT_EQ(factorFromBook(QString::fromUtf8(c.primary), QString::fromUtf8(c.secondary),
                                     defaultRates(separator), separator)
                          .toStdString(),
                      onSystem(c.factor, separator).toStdString());
        }
    }
}

// Every rate text is parsed, even one neither currency uses.
TEST(ConversionFactor, RatesWithTheOtherSeparatorFailOnTheFirst) {
    // Caught by hand because the message matters too: it has to quote the first field's text.
    // FAIL() covers the case where nothing is thrown.
    try {
        // Lire and euro both have fixed rates, so neither needs a field. The call still fails
        // because, with no RatesRead given, factorFromBook reads the fields as AllSix does.
        factorFromBook("Italian Liras", "Euro", defaultRates(QLatin1Char('.')), QLatin1Char(','));
        FAIL() << "no conversion error";
    } catch (const ConvertError &error) {
        EXPECT_EQ(error.message().toStdString(), "'1.171' is not a valid floating point value");
    }
}

// Read all six, any unreadable rate fails the factor; read for the pair,
// only the pair's rates count.
TEST(ConversionFactor, WhichRatesAreRead) {
    struct Case {
        const char *primary;
        const char *secondary;
        RatesRead read;
        const char *factor; // "" for a conversion error
    };
    // One book serves all rows, with the peso's field empty. The first two rows differ only in
    // what is read: AllSix trips over the peso although the pair is dollar and euro, PairOnly
    // gives 1,171000. The last two show that PairOnly still fails when the peso is on either side.
    const Case cases[] = {
        {"USA Dollars", "Euro", RatesRead::AllSix, ""},
        {"USA Dollars", "Euro", RatesRead::PairOnly, "1,171000"},
        {"Euro", "Swiss Francs", RatesRead::PairOnly, "0,625000"},
        {"Italian Liras", "Euro", RatesRead::PairOnly, "1936,270000"},
        {"Colombian Pesos", "Euro", RatesRead::PairOnly, ""},
        {"Euro", "Colombian Pesos", RatesRead::PairOnly, ""},
    };
    RateBook rates = defaultRates(QLatin1Char(','));
    rates.setFieldText("COP", QString()); // the peso
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.primary) + " / " + c.secondary);
        // Looks at the first character only, so an empty expected factor selects the branch that
        // wants a ConvertError.
        if (*c.factor) {
            EXPECT_EQ(factorFromBook(c.primary, c.secondary, rates, QLatin1Char(','), c.read),
                      c.factor);
        } else {
            EXPECT_THROW(factorFromBook(c.primary, c.secondary, rates, QLatin1Char(','), c.read),
                         ConvertError);
        }
    }
}

TEST(ConversionFactor, AZeroRateOfTheSecondaryCurrencyIsAnError) {
    RateBook rates = defaultRates(QLatin1Char(','));
    // "0" is a readable number, so this ends in MathError and not ConvertError. The secondary's
    // rate is the divisor: 1 / 0 has no result.
    rates.setFieldText("USD", "0");
    EXPECT_THROW(factorFromBook("Euro", "USA Dollars", rates, QLatin1Char(',')), MathError);
}

TEST(ConvertedAmount, DividesByTheFactorOnBothSeparators) {
    struct Case {
        const char *amount;
        const char *factor;
        const char *result;
    };
    // The result is amount / factor with two decimals: 1000000 / 1936,27 = 516,4569 becomes
    // 516,46. A lone separator counts as zero, and exponents are accepted. The last amount is too
    // long for the plain form and comes out in scientific form, rounded to 14 significant digits.
    const Case cases[] = {
        {"1000000", "1936,27", "516,46"},
        {"-1936,27", "1936,27", "-1,00"},
        {"2", "3", "0,67"},
        {",", "1936,27", "0,00"},
        {"1,93627E3", "1936,27", "1,00"},
        {"123456789012345,678", "1", "1,2345678901235E14"},
    };
    for (QChar separator : separators) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.amount) + " / " + c.factor + " with " +
                         QString(separator).toStdString());
            EXPECT_EQ(convertedAmount(onSystem(c.amount, separator), onSystem(c.factor, separator),
                                      separator),
                      onSystem(c.result, separator));
        }
    }
}

TEST(ConvertedAmount, TextsThatAreNoNumbersAndZeroFactorsThrow) {
    const QChar comma = QLatin1Char(',');
    // The error type tells the two failures apart. Text that cannot be read, an empty factor or a
    // dot on a comma system included, is a ConvertError; a zero factor and the amount 1E39 are
    // MathErrors.
    EXPECT_THROW(convertedAmount("abc", "1936,27", comma), ConvertError);
    EXPECT_THROW(convertedAmount("12.5", "1936,27", comma), ConvertError);
    EXPECT_THROW(convertedAmount("5", "", comma), ConvertError);
    EXPECT_THROW(convertedAmount("5", "0", comma), MathError);
    EXPECT_THROW(convertedAmount("1E39", "1936,27", comma), MathError);
}

// The design's seventeen first, as they were; then the ECB's and the former
// ones, each by name.
TEST(CurrencyTable, ListOrder) {
    const QStringList names = currencyNames();
    // Stops the test on a wrong count, because the slices and the index limits below assume 17 +
    // 24 + 11 names.
    ASSERT_EQ(names.size(), 52);
    EXPECT_EQ(
        names.mid(0, 17),
        QStringList({"Austrian Shillings", "Belgian Francs", "Colombian Pesos", "Dutch Guilders",
                     "Euro", "Finnish Marks", "French Francs", "German Marks", "Irish Liras",
                     "Italian Liras", "Japanese YEN", "Norvegian Crowns", "Portuguese Scudos",
                     "Spanish Pesetas", "Swiss Francs", "UK Pounds", "USA Dollars"}));
    // Takes positions 17 to 40; the former currencies then fill 41 to 51. These limits return in
    // the choice of the expected group, so a new currency shifts both places.
    const QStringList ecb = names.mid(17, 24);
    const QStringList former = names.mid(41);
    for (const QStringList &group : {ecb, former}) {
        QStringList sorted = group;
        sorted.sort();
        EXPECT_EQ(group, sorted);
    }
    for (int i = 0; i < names.size(); ++i) {
        const Currency &currency = currencies()[i];
        const auto expected = i < 17   ? Currency::Group::FirstSeventeen
                              : i < 41 ? Currency::Group::Ecb
                                       : Currency::Group::Former;
        EXPECT_EQ(currency.group, expected) << names[i].toStdString();
        // Holds in both directions: a currency of the Ecb group has an ECB rate, and one outside
        // it has a fixed or a field rate.
        EXPECT_EQ(currency.rate == Currency::Rate::Ecb, expected == Currency::Group::Ecb);
        // Names are what factorFromBook is given, so a repeated one would make the lookup
        // ambiguous.
        EXPECT_EQ(names.count(names[i]), 1);
    }
    EXPECT_EQ(names.indexOf("Swedish Crowns"), 38);
    EXPECT_EQ(former.first(), "Bulgarian Leva");
}

// With the 5 design currencies that have a field, the 24 ECB ones are all
// the ECB publishes; the peso is the sixth field.
TEST(CurrencyTable, CodesAndRates) {
    QStringList fields, ecb;
    // Must stay a reference: the lookup below is compared by address with the table's own entry.
    for (const Currency &currency : currencies()) {
        if (currency.rate == Currency::Rate::Field)
            fields << QString(currency.code);
        if (currency.rate == Currency::Rate::Ecb)
            ecb << QString(currency.code);
        // The same address shows that the lookup ignores letter case and that no earlier entry
        // shares the code.
        EXPECT_EQ(findCurrencyByCode(QString(currency.code).toLower()), &currency);
    }
    EXPECT_EQ(fields, QStringList({"COP", "JPY", "NOK", "CHF", "GBP", "USD"}));
    // The table runs by name and not by code, so the codes are sorted before comparing. The fields
    // above are left in table order, which differs from the order of fieldCurrencies(), where the
    // dollar is first.
    ecb.sort();
    EXPECT_EQ(ecb, QStringList({"AUD", "BRL", "CAD", "CNY", "CZK", "DKK", "HKD", "HUF",
                                "IDR", "ILS", "INR", "ISK", "KRW", "MXN", "MYR", "NZD",
                                "PHP", "PLN", "RON", "SEK", "SGD", "THB", "TRY", "ZAR"}));
    // Floating covers both ECB and field rates. A fixed rate, a name in the wrong case and an
    // empty text all answer false.
    EXPECT_TRUE(hasFloatingRate("Swedish Crowns"));
    EXPECT_TRUE(hasFloatingRate("USA Dollars"));
    EXPECT_FALSE(hasFloatingRate("Greek Drachmas"));
    EXPECT_FALSE(hasFloatingRate("usa dollars"));
    EXPECT_FALSE(hasFloatingRate(""));
}

// A code in any letter case stands for its currency; names keep the exact
// rule, and any other text stands for itself.
TEST(CurrencyTable, WhatATextStandsFor) {
    // Spaces around a code are ignored. "euro" is neither a code nor the exact name, so it comes
    // back untouched, as do "SE", "SEKK" and the unlisted "XAU".
    const struct {
        const char *text;
        const char *name;
    } cases[] = {
        {"EUR", "Euro"},
        {"itl", "Italian Liras"},
        {"Sek", "Swedish Crowns"},
        {" usd ", "USA Dollars"},
        {"bgn", "Bulgarian Leva"},
        {"Euro", "Euro"},
        {"euro", "euro"},
        {"SE", "SE"},
        {"SEKK", "SEKK"},
        {"", ""},
        {"XAU", "XAU"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(currencyNameForText(c.text), c.name) << c.text;
}

// Each former currency against the euro gives its official digits, both
// ways round: the rate is used as written, never inverted.
TEST(ConversionFactor, EveryFixedRateAgainstTheEuro) {
    const struct {
        const char *name;
        const char *toEuro;   // the official rate with six decimals
        const char *fromEuro; // the euro in that currency, ten significant digits below 1
    } cases[] = {
        {"Luxemburg Francs", "40,339900", "0,02478935248"},
        {"Greek Drachmas", "340,750000", "0,002934702861"},
        {"Slovenian Tolars", "239,640000", "0,004172926056"},
        {"Cypriot Pounds", "0,585274", "1,708601"},
        {"Maltese Liras", "0,429300", "2,329373"},
        {"Slovak Crowns", "30,126000", "0,03319391887"},
        {"Estonian Crowns", "15,646600", "0,06391164854"},
        {"Latvian Lats", "0,702804", "1,422872"},
        {"Lithuanian Litas", "3,452800", "0,2896200185"},
        {"Croatian Kunas", "7,534500", "0,1327228084"},
        {"Bulgarian Leva", "1,955830", "0,5112918812"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RateBook rates = defaultRates(QLatin1Char(','));
        // Six decimals are the least shown even below 1, so the Maltese rate 0,4293 reads
        // 0,429300. The other way round, 1 / 0,4293 = 2,329373.
        EXPECT_EQ(factorFromBook(c.name, "Euro", rates, QLatin1Char(',')), c.toEuro);
        EXPECT_EQ(factorFromBook("Euro", c.name, rates, QLatin1Char(',')), c.fromEuro);
    }
    // Below 1, ten significant digits, among the design's own too.
    EXPECT_EQ(
        factorFromBook("Euro", "Italian Liras", defaultRates(QLatin1Char(',')), QLatin1Char(',')),
        "0,0005164568991");
}

// Every pair of the first seventeen: a factor of 1 or more has six decimals,
// one below 1 keeps ten significant digits (the euro into lire kept three
// with six decimals); the amounts a traveller checks come out whole.
TEST(ConversionFactor, TenSignificantDigitsBelowOne) {
    const RateBook rates = defaultRates(QLatin1Char('.'));
    QStringList names;
    for (const Currency &currency : currencies()) {
        if (currency.group == Currency::Group::FirstSeventeen)
            names << QString(currency.name);
    }
    ASSERT_EQ(names.size(), 17);
    // Works out units per euro apart from factorFromBook. The pointer and the rate are used
    // unchecked: the names come from the table, the first seventeen have fixed or field rates, and
    // defaultRates fills all six fields.
    auto perEuroOf = [&rates](const QString &name) -> long double {
        const Currency *currency = findCurrency(name);
        return currency->rate == Currency::Rate::Fixed
                   ? currency->fixedRate
                   : perEuro(*rates.rate(QString(currency->code)), QLatin1Char('.'));
    };
    for (const QString &primary : names) {
        for (const QString &secondary : names) {
            SCOPED_TRACE((primary + " / " + secondary).toStdString());
            const QString factor = factorFromBook(primary, secondary, rates, QLatin1Char('.'));
            const long double exact = perEuroOf(primary) / perEuroOf(secondary);
            const long double shown = factor.toDouble();
            // Counts the characters after the dot: "1936.270000" has 11 with the dot at index 4,
            // so 11 - 4 - 1 = 6.
            const qsizetype decimals = factor.size() - factor.indexOf(u'.') - 1;
            if (exact >= 1) {
                EXPECT_EQ(decimals, 6);
            } else {
                EXPECT_GE(decimals, 6);
                // Rounding to ten significant digits moves a value by at most half a unit of the
                // tenth digit, which is 5e-10 of the value when its leading digits are 1.000.
                EXPECT_LE(std::fabs(shown - exact) / exact, 5e-10L);
            }
        }
    }
    // 20 / 0.0005164568991 gives 38725.40. With the factor cut to 0.000516 it would be 38759.69.
    const struct {
        const char *amount;
        const char *to;
        const char *result;
    } amounts[] = {{"20", "Italian Liras", "38725.40"},
                   {"1000", "Belgian Francs", "40339.90"},
                   {"1000", "Portuguese Scudos", "200482.00"}};
    for (const auto &c : amounts) {
        const QString factor = factorFromBook("Euro", c.to, rates, QLatin1Char('.'));
        EXPECT_EQ(convertedAmount(c.amount, factor, QLatin1Char('.')), c.result) << c.to;
    }
}

// The main window's label has room for 15 characters and six significant
// digits at least; anything else stands as it is.
TEST(ConversionFactor, TheLabelShowsWhatFits) {
    // "0,00005116866676" has 16 characters and loses one digit, rounded, to fit 15. With 17
    // characters, "0.000000051168667" is cut to 511687, just the six digits required. The
    // separator found in the text is kept.
    const struct {
        const char *factor;
        const char *shown;
    } cases[] = {
        {"1936,270000", "1936,270000"},
        {"0,0005164568991", "0,0005164568991"},
        {"0,00005116866676", "0,0000511686668"},
        {"0.000000051168667", "0.0000000511687"},
        {"12345678901,123456", "12345678901,123"},
        {"abc", "abc"},
        {"2,000000", "2,000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shownFactor(c.factor), c.shown) << c.factor;
}

// The ECB's other currencies take their rate from the model's ECB rates,
// with a dot whatever the system's separator, and have none before a
// document brought one.
TEST(ConversionFactor, EcbRates) {
    const QList<std::tuple<QString, QString, QDate>> ecb{{"SEK", "10.9455", QDate(2026, 12, 15)},
                                                         {"IDR", "19543.21", QDate(2026, 12, 15)},
                                                         {"HUF", "385.50", QDate(2026, 12, 14)}};
    const struct {
        const char *primary;
        const char *secondary;
        const char *factor; // on a comma system
    } cases[] = {
        {"Swedish Crowns", "Euro", "10,945500"},
        {"Euro", "Indonesian Rupiah", "0,00005116866676"},
        {"Hungarian Forints", "Swedish Crowns", "35,219953"},
        {"USA Dollars", "Swedish Crowns", "0,1069846055"},
        {"Italian Liras", "Indonesian Rupiah", "0,0990763544"},
    };
    for (QChar separator : separators) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.primary) + " / " + c.secondary);
            // On a comma system one call reads both forms: "1,171" from a field and "10.9455" from
            // the ECB rates, giving 0,1069846055 for dollars against Swedish crowns.
            EXPECT_EQ(factorFromBook(c.primary, c.secondary, withEcb(defaultRates(separator), ecb),
                                     separator),
                      onSystem(c.factor, separator));
        }
    }
    try {
        factorFromBook("Euro", "Polish Zlotys", withEcb(defaultRates(QLatin1Char(',')), ecb),
                       QLatin1Char(','));
        FAIL() << "no missing rate";
    } catch (const MissingRateError &error) {
        EXPECT_EQ(error.currencyName, "Polish Zlotys");
    }
    // Neither currency has a rate here, and the primary is named first. In the next check the
    // Swedish rate is held, so the answer moves on to the secondary.
    EXPECT_EQ(firstWithoutRate("Polish Zlotys", "Czech Crowns", withEcb({}, ecb))->name,
              "Polish Zlotys");
    EXPECT_EQ(firstWithoutRate("Swedish Crowns", "Czech Crowns", withEcb({}, ecb))->name,
              "Czech Crowns");
    // Nothing is missing when one rate is held and the other is fixed. An unknown name is not
    // reported either, even with an empty book.
    EXPECT_FALSE(firstWithoutRate("Swedish Crowns", "Greek Drachmas", withEcb({}, ecb)));
    EXPECT_FALSE(firstWithoutRate("polish zlotys", "Euro", {}));
}

} // namespace
