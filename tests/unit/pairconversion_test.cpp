// SPDX-License-Identifier: GPL-3.0-or-later
// Today's conversion from the saved settings, as the main window makes it
// after the configuration's Next, and the amounts a command line takes.
#include "core/currencies/amounttext.h"
#include "core/currencies/isoday.h"
#include "core/currencies/sources.h"
#include "core/pastdays/dayratetext.h"
#include "core/pastdays/pairconversion.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace solvano;

namespace {

// The field texts carry a decimal comma, so tests that read these settings pass a comma as
// separator. A text belongs to the fieldCurrencies() entry of the same index, so the array must
// follow that list's order. SEK is written with a dot and dated a day before the fields, which
// lets a test tell a rate's own day from the day the fields share.
StoredSettings savedSettings(const QString &address) {
    StoredSettings stored;
    stored.rates.setFieldsDay(QStringLiteral("15.12.2026"));
    const char *texts[] = {"1,1734", "0,87", "182,41", "4300", "0,93", "11,1"};
    for (std::size_t i = 0; i < std::size(texts); ++i)
        stored.rates.setFieldText(QString(fieldCurrencies()[i]->code), QString(texts[i]));
    stored.address = address;
    stored.rates.setOtherRate(QStringLiteral("SEK"), QStringLiteral("10.9455"),
                              QDate(2026, 12, 14));
    return stored;
}

TEST(TodayConversionTest, TheSavedRatesGiveTheFactorNextGivesWithEachRatesOrigin) {
    const QString ecb = RateSources::defaults().ecb;
    struct Case {
        const char *from;
        const char *to;
        QString address;
        const char *result;
        const char *rates;
    };
    // The results can be checked by hand: 100 USD is 100 / 1.1734 = 85.22 EUR, and 100 SEK is 100
    // / 10.9455 * 1.1734 = 10.72 USD. The last row changes just the address, so the amount stays
    // and the origin's wording changes.
    const Case cases[] = {
        {"USD", "EUR", ecb, "85.22", "ECB reference rate of 2026-12-15"},
        {"ITL", "USD", ecb, "0.06",
         "ITL: fixed euro conversion rate; USD: ECB reference rate of 2026-12-15"},
        {"SEK", "USD", ecb, "10.72",
         "SEK: ECB reference rate of 2026-12-14; USD: ECB reference rate of 2026-12-15"},
        {"COP", "EUR", ecb, "0.02", "your own rate, of a day that is not known"},
        {"USD", "EUR", QStringLiteral("http://mirror/quotes.txt"), "85.22",
         "rate of 2026-12-15 from http://mirror/quotes.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + "/" + c.to);
        const StoredSettings stored = savedSettings(c.address);
        const TodayRates rates = todayRates(stored, QLatin1Char(','));
        const PairConversion conversion =
            convertToday(QStringLiteral("100"), QLatin1String(c.from), QLatin1String(c.to), rates);
        // factorFromBook() looks currencies up by name, not by code, hence the detour through
        // findCurrencyByCode().
        const QString nextsFactor = factorFromBook(
            QString(findCurrencyByCode(QLatin1String(c.from))->name),
            QString(findCurrencyByCode(QLatin1String(c.to))->name), stored.rates, QLatin1Char(','));
        // Next writes its factor with the system's comma and convertToday() with a dot. The
        // replacement works on a copy because replace() changes the string it is called on.
        EXPECT_EQ(conversion.factor, QString(nextsFactor).replace(u',', u'.'));
        EXPECT_EQ(conversion.result, QLatin1String(c.result));
        EXPECT_EQ(ratesUsedText(conversion.rates, Language::English, DayStyle::Iso),
                  QString::fromLatin1(c.rates));
    }
}

// PLN is neither a field nor among the saved other rates. The conversion has to throw rather than
// give an amount.
TEST(TodayConversionTest, AnEcbCurrencyWithoutASavedRateHasNone) {
    const TodayRates rates = todayRates(savedSettings(RateSources::defaults().ecb), u',');
    EXPECT_THROW(
        convertToday(QStringLiteral("1"), QStringLiteral("PLN"), QStringLiteral("EUR"), rates),
        MissingRateError);
}

// With nothing saved, a rate this system cannot read takes the default it
// can, so that a fresh install converts.
TEST(TodayConversionTest, NothingSavedGivesTheDefaultsOfThisSystem) {
    // The amount keeps its dot under both separators, because convertToday() is given no
    // separator. A result of 1.00 pins the dollar rate to roughly 1.165 to 1.177, so a rate
    // misread by its decimal mark would show.
    for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        const TodayRates rates = todayRates(StoredSettings{}, separator);
        EXPECT_EQ(convertToday(QStringLiteral("1.171"), QStringLiteral("USD"),
                               QStringLiteral("EUR"), rates)
                      .result,
                  QStringLiteral("1.00"));
    }
}

TEST(AmountTextTest, OneDecimalMarkAndNoGrouping) {
    struct Case {
        const char *text;
        const char *expected; // nullptr: refused
    };
    const Case cases[] = {
        {"100", "100"}, {"100,5", "100.5"},    {"100.5", "100.5"},    {"-3", "-3"},
        {",5", ".5"},   {"1,234.56", nullptr}, {"1.234,56", nullptr}, {"1e5", nullptr},
        {"", nullptr},  {".", nullptr},        {"12a", nullptr},      {" 1", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QString> amount = amountWithDot(QString::fromLatin1(c.text));
        // A mismatch is reported here, and the inner check then runs just when both sides hold a
        // value, so neither an empty optional nor a null pointer is read.
        EXPECT_EQ(amount.has_value(), c.expected != nullptr);
        if (amount && c.expected) {
            EXPECT_EQ(*amount, QLatin1String(c.expected));
        }
    }
}

} // namespace

namespace {

TEST(AmountTextTest, ADayIsWrittenYearMonthDay) {
    struct Case {
        const char *text;
        QDate expected; // invalid: refused
    };
    // The refused rows break one rule each: 2013 is no leap year, the month needs two digits,
    // nothing may follow the day, and the separators are hyphens.
    const Case cases[] = {
        {"2013-03-22", QDate(2013, 3, 22)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2013-02-29", {}},
        {"2013-3-22", {}},
        {"2013-03-22x", {}},
        {"2013/03/22", {}},
        {"20a3-03-22", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // A refusal becomes an invalid QDate, which equals the {} of the table.
        EXPECT_EQ(isoDay(QString::fromLatin1(c.text)).value_or(QDate()), c.expected);
    }
}

} // namespace
