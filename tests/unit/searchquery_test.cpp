// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop's search understands as a conversion, which pairs it
// answers with, and the ids its answers travel by.
#include "core/search/searchanswers.h"
#include "core/search/searchquery.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace solvano;

namespace {

// The pattern gives two year digits, yet the cases below read both 22/03/13 and 22/03/2013 as the
// same day, and an ISO date is read whatever the pattern.
const QString kShortDate = QStringLiteral("dd/MM/yy");

// Flattens a query to one line, so a single string comparison covers the amount, both currency
// lists and the day. A missing query becomes "none", which lets accepted and refused texts share
// one table.
QString shown(const std::optional<SearchQuery> &query) {
    if (!query)
        return QStringLiteral("none");
    // Codes are joined in the order the parser gives them, so that order is tested too: "5 ¥" must
    // put JPY before CNY.
    QStringList parts{query->amount, query->from.join(u','), query->to.join(u',')};
    if (query->day)
        parts << query->day->toString(Qt::ISODate);
    // Without a target currency the joined list is empty. Dropping it keeps "100 usd" as "100
    // USD", with no stray space before a day.
    parts.removeAll(QString());
    return parts.join(u' ');
}

// A word may stand for several currencies, and the query keeps them all as candidates: "$"
// includes MXN and COP, while "dollars" does not. A missing amount counts as 1, but a bare number,
// or an "in" with no known currency after it, gives no query.
TEST(SearchQueryTest, ReadsConversionsAndNothingElse) {
    struct Case {
        const char *typed;
        const char *read; // amount, the codes of each currency, the day; "none"
    };
    const Case cases[] = {
        {"100 usd", "100 USD"},
        {"100 USD EUR", "100 USD EUR"},
        {"100 usd in eur", "100 USD EUR"},
        {"100 usd to eur", "100 USD EUR"},
        {"100 usd en eur", "100 USD EUR"},
        {"100 usd a eur", "100 USD EUR"},
        {"100 usd = eur", "100 USD EUR"},
        {"100usd=eur", "100 USD EUR"},
        {"100 swedish crowns in eur", "100 SEK EUR"},
        {"100 eur swedish crowns", "100 EUR SEK"},
        {"usd eur", "1 USD EUR"},
        {"100 € in $", "100 EUR USD,AUD,CAD,HKD,MXN,NZD,SGD,COP"},
        {"€100 in £", "100 EUR GBP"},
        {"5 ¥", "5 JPY,CNY"},
        {"2,5 Yen", "2.5 JPY"},
        {"2.5 zlotys", "2.5 PLN"},
        {"1 zloty", "1 PLN"},
        {"10 dollars", "10 USD,AUD,CAD,HKD,NZD,SGD"},
        {"10 pesos in euros", "10 COP,MXN,PHP EUR"},
        {"100 usd in eur on 2013-03-22", "100 USD EUR 2013-03-22"},
        {"100 usd il 22/03/13", "100 USD 2013-03-22"},
        {"100 usd eur le 2013-03-22", "100 USD EUR 2013-03-22"},
        {"100 usd el 2001-06-15", "100 USD 2001-06-15"},
        {"100 usd 2013-03-22", "100 USD 2013-03-22"},
        {"100 try", "100 TRY"},
        {"usd", "1 USD"},
        {"Italian Lira", "1 ITL"},
        {"5 euro in lire", "5 EUR ITL,TRY,MTL"},
        {"100 kr", "100 NOK,DKK,ISK,SEK"},
        {"100 lire turche in corone svedesi", "100 TRY SEK"},
        {"100 usd il 22/03/2013", "100 USD 2013-03-22"},
        // Nothing else: still being typed, or no conversion at all.
        {"100", "none"},
        {"100 u", "none"},
        {"100 usd in", "none"},
        {"100 usd in xyz", "none"},
        {"1,234.56 usd", "none"},
        {"hello world", "none"},
        {"100 usd on 2013-02-30", "none"},
        {"", "none"},
        {"   ", "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // No group mark is passed here, which is why "1,234.56 usd" is refused in this table and
        // accepted in the next test under a comma mark.
        EXPECT_EQ(shown(parseSearchQuery(QString::fromUtf8(c.typed), kShortDate)),
                  QString::fromUtf8(c.read));
    }
}

// The mark groups only where exactly three digits follow it. With a dot, "1.000" is 1000, but
// "1.5" and "1.0000" keep the dot as a decimal point, and "1.000.5" fits neither reading.
TEST(SearchQueryTest, AnAmountIsGroupedAsTheSystemGroups) {
    struct Case {
        char groupMark; // the system's; 0 for none
        const char *typed;
        const char *read;
    };
    const Case cases[] = {
        {'.', "1.000 usd", "1000 USD"},
        {'.', "1.5 usd", "1.5 USD"},
        {'.', "1,5 usd", "1.5 USD"},
        {'.', "1.000,50 usd", "1000.50 USD"},
        {'.', "12.345.678 usd", "12345678 USD"},
        {'.', "1.0000 usd", "1.0000 USD"},
        {'.', "1.000.5 usd", "none"},
        {',', "1,000 usd", "1000 USD"},
        {',', "1,5 usd", "1.5 USD"},
        {',', "1,234.56 usd", "1234.56 USD"},
        {0, "1,234.56 usd", "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(1, c.groupMark) + " " + c.typed);
        EXPECT_EQ(shown(parseSearchQuery(QString::fromUtf8(c.typed), kShortDate,
                                         c.groupMark ? QChar(c.groupMark) : QChar())),
                  QString::fromUtf8(c.read));
    }
}

TEST(SearchQueryTest, HostileTextIsNoQuery) {
    // The text opens with a valid query, so the refusal has to come from the million or so
    // characters after it.
    const QString huge = QStringLiteral("100 usd ") + QString(1 << 20, u'x');
    EXPECT_FALSE(parseSearchQuery(huge, kShortDate));
    EXPECT_FALSE(parseSearchQuery(QString(1 << 20, u' ') + QStringLiteral("100 usd"), kShortDate));
    // Each text holds a readable "100 usd" plus something no one types: control characters, bytes
    // that are not UTF-8, a right-to-left override and half of a surrogate pair.
    for (const QString &text :
         {QStringLiteral("100 usd\x1b]0;x\a"), QStringLiteral("100\tusd\x01"),
          QString::fromUtf8("100 usd \xff\xfe"), QStringLiteral("100 usd\u202e"),
          QStringLiteral("100 usd ") + QChar(0xd800)}) {
        // The trace is in hex because several of these characters are invisible or would act on a
        // terminal.
        SCOPED_TRACE(text.toUtf8().toHex().toStdString());
        EXPECT_FALSE(parseSearchQuery(text, kShortDate));
    }
}

// The day is fixed so that results don't depend on the clock; the pair cases below use the same
// date as a typed day.
SearchContext context(const char *primary, const char *secondary) {
    SearchContext context;
    context.today = QDate(2026, 12, 17);
    context.primary = QLatin1String(primary);
    context.secondary = QLatin1String(secondary);
    return context;
}

// The text must parse, since the optional is dereferenced unchecked. Joining the ids tests the
// pairs, their order and their number at once.
QString pairsOf(const char *typed, const SearchContext &context) {
    QStringList ids;
    for (const SearchPair &pair :
         searchPairs(*parseSearchQuery(QString::fromUtf8(typed), kShortDate), context))
        ids << searchPairId(pair);
    return ids.join(QStringLiteral(" | "));
}

TEST(SearchPairsTest, AtMostThreeWithTheMainWindowsCurrenciesFirst) {
    struct Case {
        const char *primary;
        const char *secondary;
        const char *typed;
        const char *pairs;
    };
    // With no target typed, a single source goes to EUR first and then to the window's other
    // currencies: USD with USD/GBP gives EUR, then GBP. An ambiguous source goes to EUR only, and
    // a window currency among the candidates moves to the front, as SEK does for "kr". A currency
    // is never paired with itself, so "100 eur eur" gives nothing, and a typed day equal to today
    // is left out of the id.
    const Case cases[] = {
        {"ITL", "EUR", "100 usd", "100 USD EUR | 100 USD ITL"},
        {"USD", "GBP", "100 usd", "100 USD EUR | 100 USD GBP"},
        {"EUR", "GBP", "100 eur", "100 EUR GBP"},
        {"", "", "100 usd", "100 USD EUR"},
        {"USD", "EUR", "100 usd eur", "100 USD EUR"},
        {"USD", "EUR", "100 eur eur", ""},
        {"CAD", "EUR", "10 dollars", "10 CAD EUR | 10 USD EUR | 10 AUD EUR"},
        {"ITL", "EUR", "10 pesos", "10 COP EUR | 10 MXN EUR | 10 PHP EUR"},
        {"ITL", "EUR", "1 crowns in dollars", "1 NOK USD | 1 NOK AUD | 1 NOK CAD"},
        {"ITL", "EUR", "100 usd on 2013-03-22", "100 USD EUR 2013-03-22 | 100 USD ITL 2013-03-22"},
        {"ITL", "EUR", "100 usd on 2026-12-17", "100 USD EUR | 100 USD ITL"},
        {"ITL", "EUR", "usd", "1 USD EUR | 1 USD ITL"},
        {"ITL", "EUR", "5 euro in lire", "5 EUR ITL | 5 EUR TRY | 5 EUR MTL"},
        {"ITL", "EUR", "100 kr", "100 NOK EUR | 100 DKK EUR | 100 ISK EUR"},
        {"SEK", "EUR", "100 kr", "100 SEK EUR | 100 NOK EUR | 100 DKK EUR"},
        {"ITL", "EUR", "1 $", "1 USD EUR | 1 AUD EUR | 1 CAD EUR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(pairsOf(c.typed, context(c.primary, c.secondary)), QString::fromUtf8(c.pairs));
    }
}

TEST(SearchPairsTest, BeforeAnyChoiceTheMainWindowsFirstPairComesFirst) {
    // Default settings hold no saved choice, so the context has to supply a pair of its own; ITL
    // leads the three liras because of it.
    const SearchContext fresh = searchContext(StoredSettings{}, u'.', QDate(2026, 12, 17));
    EXPECT_EQ(pairsOf("100 liras", fresh), "100 ITL EUR | 100 IEP EUR | 100 TRY EUR");
}

TEST(SearchPairsTest, AnIdGivesBackItsPairAndNothingElse) {
    const SearchPair past{QStringLiteral("2.5"), QStringLiteral("USD"), QStringLiteral("EUR"),
                          QDate(2013, 3, 22)};
    // The result is an optional, and an empty one never equals a pair, so this also fails if the
    // id is refused.
    EXPECT_EQ(searchPairOfId(searchPairId(past)), past);
    // Covers what the first pair doesn't: a negative amount and an id with no day.
    const SearchPair today{QStringLiteral("-3"), QStringLiteral("ITL"), QStringLiteral("JPY"),
                           std::nullopt};
    EXPECT_EQ(searchPairOfId(searchPairId(today)), today);
    // An id is read strictly, unlike typed text: lower-case codes, a decimal comma, an impossible
    // date or anything after the day makes it invalid.
    for (const char *id : {"", "100 USD", "100 usd EUR", "100 USD XYZ", "1,5 USD EUR",
                           "100 USD EUR 2013-02-30", "100 USD EUR 2013-03-22 x", "x USD EUR"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(searchPairOfId(QString::fromLatin1(id)));
    }
}

} // namespace
