// SPDX-License-Identifier: GPL-3.0-or-later
// The book of rates: what a document leaves in it, the six fields' shared
// day, and each rate read in its own notation.
#include "core/currencies/ratebook.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace solvano;

namespace {

using Rates = QList<QPair<QString, QString>>;

// A document's rates reach the fields whatever its day; the ECB's others
// only with a DD.MM.YYYY day to keep them by, and a rate it lacks stays.
TEST(RateBook, WhatADocumentLeaves) {
    struct Case {
        const char *name;
        Rates rates;
        std::optional<QString> day;
        const char *fieldsDay;
        QDate dollarDay;
        const char *swedish; // "" for no rate
        QDate swedishDay;
    };
    const QDate kept(2026, 12, 1);
    const Case cases[] = {
        {"an ECB document",
         {{"USD", "1,17"}, {"SEK", "10.95"}},
         "16.12.2026",
         "16.12.2026",
         QDate(2026, 12, 16),
         "10.95",
         QDate(2026, 12, 16)},
        {"a quotes file with a free date line",
         {{"USD", "1,17"}},
         "mercoledì 16",
         "mercoledì 16",
         QDate(),
         "10.50",
         kept},
        {"no day: the fields keep theirs",
         {{"USD", "1,17"}, {"SEK", "10.95"}},
         std::nullopt,
         "01.12.2026",
         QDate(2026, 12, 1),
         "10.50",
         kept},
        {"a day that is no day takes no other rate",
         {{"SEK", "10.95"}},
         "16/12/2026",
         "16/12/2026",
         QDate(),
         "10.50",
         kept},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RateBook book = RateBook::atStart(QLatin1Char(','));
        book.setFieldsDay("01.12.2026");
        book.setOtherRate("SEK", "10.50", kept);
        book.takeDocument(c.rates, c.day);
        EXPECT_EQ(book.fieldsDay(), QString::fromUtf8(c.fieldsDay));
        ASSERT_TRUE(book.rate("USD"));
        EXPECT_EQ(book.rate("USD")->day, c.dollarDay);
        // Every field shares the day, those the document lacked too.
        EXPECT_EQ(book.rate("NOK")->day, c.dollarDay);
        EXPECT_EQ(book.text("SEK"), c.swedish);
        EXPECT_EQ(book.rate("SEK")->day, c.swedishDay);
    }
}

// A field's text is read in the system's notation, as the field shows it;
// any other rate with a dot, whatever the system.
TEST(RateBook, EachRateInItsNotation) {
    RateBook book = RateBook::atStart(QLatin1Char(','));
    book.setFieldText("USD", "1,25");
    book.setOtherRate("SEK", "10.5", QDate(2026, 12, 16));
    const QChar comma = QLatin1Char(',');
    EXPECT_EQ(factorFromBook("USA Dollars", "Euro", book, comma), "1,250000");
    EXPECT_EQ(factorFromBook("Swedish Crowns", "Euro", book, comma, RatesRead::PairOnly),
              "10,500000");
    EXPECT_EQ(factorFromBook("Swedish Crowns", "USA Dollars", book, comma, RatesRead::PairOnly),
              "8,400000");
    EXPECT_EQ(book.shownText("SEK", comma), "10,5");
    EXPECT_EQ(book.shownDay("SEK"), "16.12.2026");
    EXPECT_EQ(book.shownDay("USD"), "05.01.1999");
    // On a dot system the comma field is no number.
    EXPECT_THROW(factorFromBook("USA Dollars", "Euro", book, QLatin1Char('.'), RatesRead::PairOnly),
                 ConvertError);
}

// The start values are the same numbers on either system, each written with
// the system's own decimal mark.
TEST(RateBook, StartValuesReadOnEitherSystem) {
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        SCOPED_TRACE(QString(separator).toStdString());
        const RateBook book = RateBook::atStart(separator);
        EXPECT_EQ(book.text("USD"), separator == u',' ? "1,16675" : "1.16675");
        EXPECT_TRUE(book.rate("USD")->startValue);
        QString factor = factorFromBook("USA Dollars", "Euro", book, separator);
        EXPECT_EQ(factor.replace(separator, u'.'), "1.166750");
        EXPECT_EQ(RateBook().orStart(separator), book);
    }
}

// Settings that saved no field texts hold none; the shown ones stand in for
// them, of the saved day.
TEST(RateBook, FieldsFromAnotherBook) {
    RateBook saved;
    saved.setFieldsDay("15.12.2026");
    saved.setOtherRate("SEK", "10.5", QDate(2026, 12, 15));
    EXPECT_FALSE(saved.hasFields());
    EXPECT_THROW(
        factorFromBook("USA Dollars", "Euro", saved, QLatin1Char(','), RatesRead::PairOnly),
        ConvertError);
    saved.setFieldTextsOf(RateBook::atStart(QLatin1Char(',')));
    EXPECT_TRUE(saved.hasFields());
    EXPECT_EQ(saved.text("USD"), "1,16675");
    EXPECT_EQ(saved.rate("USD")->day, QDate(2026, 12, 15));
    EXPECT_EQ(saved.otherRates().keys(), QStringList{"SEK"});
}

} // namespace
