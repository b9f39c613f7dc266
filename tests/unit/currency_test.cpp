// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currency.h"
#include "platform/errors.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace solvano;

namespace {

const QChar separators[] = {QLatin1Char(','), QLatin1Char('.')};

// The tables are written for a decimal-comma system.
QString onSystem(const char *commaText, QChar separator) {
    return QString::fromUtf8(commaText).replace(QLatin1Char(','), separator);
}

EditableRateTexts defaultRates(QChar separator) {
    EditableRateTexts rates{"1,171", "0,70", "132", "2000", "1,60", "8,87140"};
    for (QString &rate : rates)
        rate.replace(QLatin1Char(','), separator);
    return rates;
}

TEST(ConversionFactor, PairsOnBothSeparators) {
    struct Case {
        const char *primary;
        const char *secondary;
        const char *factor; // on a comma system; a dot system shows a dot
    };
    const Case cases[] = {
        {"Italian Liras", "Euro", "1936,270000"},
        {"German Marks", "Italian Liras", "0,001010"},
        {"Italian Liras", "German Marks", "989,999131"},
        {"Euro", "USA Dollars", "0,853971"},
        {"Euro", "Euro", "1,000000"},
        {"Euro", "Portuguese Scudos", "0,004988"},
        {"Irish Liras", "Spanish Pesetas", "0,004733"},
        {"Japanese YEN", "Norvegian Crowns", "14,879275"},
        {"Lira", "Euro", "0,000000"},
        {"Italian Liras", "Lira", "1936,270000"},
        {"italian liras", "Euro", "0,000000"},
    };
    for (QChar separator : separators) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.primary) + " / " + c.secondary + " with " +
                         QString(separator).toStdString());
            EXPECT_EQ(conversionFactorText(QString::fromUtf8(c.primary),
                                           QString::fromUtf8(c.secondary), defaultRates(separator),
                                           separator)
                          .toStdString(),
                      onSystem(c.factor, separator).toStdString());
        }
    }
}

// Every rate text is parsed, even one neither currency uses.
TEST(ConversionFactor, RatesWithTheOtherSeparatorFailOnTheFirst) {
    try {
        conversionFactorText("Italian Liras", "Euro", defaultRates(QLatin1Char('.')),
                             QLatin1Char(','));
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
    const Case cases[] = {
        {"USA Dollars", "Euro", RatesRead::AllSix, ""},
        {"USA Dollars", "Euro", RatesRead::PairOnly, "1,171000"},
        {"Euro", "Swiss Francs", RatesRead::PairOnly, "0,625000"},
        {"Italian Liras", "Euro", RatesRead::PairOnly, "1936,270000"},
        {"Colombian Pesos", "Euro", RatesRead::PairOnly, ""},
        {"Euro", "Colombian Pesos", RatesRead::PairOnly, ""},
    };
    EditableRateTexts rates = defaultRates(QLatin1Char(','));
    rates[3] = QString(); // the peso
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.primary) + " / " + c.secondary);
        if (*c.factor) {
            EXPECT_EQ(conversionFactorText(c.primary, c.secondary, rates, QLatin1Char(','), c.read),
                      c.factor);
        } else {
            EXPECT_THROW(
                conversionFactorText(c.primary, c.secondary, rates, QLatin1Char(','), c.read),
                ConvertError);
        }
    }
}

TEST(ConversionFactor, AZeroRateOfTheSecondaryCurrencyIsAnError) {
    EditableRateTexts rates = defaultRates(QLatin1Char(','));
    rates[0] = "0";
    EXPECT_THROW(conversionFactorText("Euro", "USA Dollars", rates, QLatin1Char(',')), MathError);
}

TEST(ConvertedAmount, DividesByTheFactorOnBothSeparators) {
    struct Case {
        const char *amount;
        const char *factor;
        const char *result;
    };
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
    EXPECT_THROW(convertedAmount("abc", "1936,27", comma), ConvertError);
    EXPECT_THROW(convertedAmount("12.5", "1936,27", comma), ConvertError);
    EXPECT_THROW(convertedAmount("5", "", comma), ConvertError);
    EXPECT_THROW(convertedAmount("5", "0", comma), MathError);
    EXPECT_THROW(convertedAmount("1E39", "1936,27", comma), MathError);
}

TEST(CurrencyTable, SeventeenNamesInListOrder) {
    const QStringList names = currencyNames();
    ASSERT_EQ(names.size(), 17);
    EXPECT_EQ(names.first(), "Austrian Shillings");
    EXPECT_EQ(names.indexOf("Irish Liras"), 8);
    EXPECT_EQ(names.indexOf("Norvegian Crowns"), 11);
    EXPECT_EQ(names.last(), "USA Dollars");
}

TEST(CurrencyTable, SixNamesHaveAnEditableRate) {
    QStringList editable;
    for (const QString &name : currencyNames())
        if (hasEditableRate(name))
            editable << name;
    EXPECT_EQ(editable, QStringList({"Colombian Pesos", "Japanese YEN", "Norvegian Crowns",
                                     "Swiss Francs", "UK Pounds", "USA Dollars"}));
    EXPECT_FALSE(hasEditableRate("usa dollars"));
    EXPECT_FALSE(hasEditableRate(""));
}

} // namespace
