// SPDX-License-Identifier: GPL-3.0-or-later
// How a typed currency is found: codes, symbols, names in four languages,
// starts of names, names several currencies share, typos; and the names
// shown for it in each language.
#include "core/currencies/currencyfinder.h"
#include "core/currencies/currencynames.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace solvano;

namespace {

// Checks how typed text is matched to currencies and how the answer is worded. findCurrencies
// returns the matches in found and, when asked with Candidates::Yes, near misses in candidates;
// findCurrenciesExactly is its stricter counterpart for batches. currencyFindProblem turns such a
// result into a sentence in a given language, using the names that shownCurrencyName also
// supplies. Lists are compared through codes, which joins them with commas, so the order of the
// matches is tested along with their content.
QString codes(const QList<const Currency *> &list) {
    QStringList codes;
    for (const Currency *currency : list)
        codes << QString(currency->code);
    return codes.join(u',');
}

TEST(CurrencyFinderTest, FindsWhatPeopleType) {
    struct Case {
        const char *typed;
        const char *first; // the main window's pair
        const char *found; // the codes found, in order
    };
    // Several matches come in the table's order of groups: "lire" gives ITL from the first
    // seventeen, then TRY, then the former MTL. A currency of the main window's pair moves to the
    // front if it matches; with "MTL,EUR" only MTL moves, and EUR is not added. Letter case,
    // accents and word order do not matter, so "ITALIAN LIRE" and "lire italiane" both find ITL.
    const Case cases[] = {
        {"usd", "", "USD"},
        {"  Sek ", "", "SEK"},
        {"Italian Liras", "", "ITL"},
        {"Italian Lira", "", "ITL"},
        {"italian liras", "", "ITL"},
        {"ITALIAN LIRE", "", "ITL"},
        {"lire italiane", "", "ITL"},
        {"lire", "", "ITL,TRY,MTL"},
        {"lire", "MTL,EUR", "MTL,ITL,TRY"},
        {"dollaro", "", "USD,AUD,CAD,HKD,NZD,SGD"},
        {"dollaro", "ITL,CAD", "CAD,USD,AUD,HKD,NZD,SGD"},
        {"Dólares estadounidenses", "", "USD"},
        {"dolares estadounidenses", "", "USD"},
        {"couronne suédoise", "", "SEK"},
        {"corone svedesi", "", "SEK"},
        {"Swedish kronor", "", "SEK"},
        {"Swedish Crowns", "", "SEK"},
        {"zlotys", "", "PLN"},
        {"crowns", "", "NOK,CZK,DKK,ISK,SEK,EEK,SKK"},
        {"euro", "", "EUR"},
        {"euros", "", "EUR"},
        {"yen", "", "JPY"},
        {"S. African Rands", "", "ZAR"},
        {"sud-africain", "", "ZAR"},
        {"hong kong", "", "HKD"},
        {"kr", "", "NOK,DKK,ISK,SEK"},
        {"kr", "SEK,EUR", "SEK,NOK,DKK,ISK"},
        {"$", "", "USD,AUD,CAD,HKD,MXN,NZD,SGD,COP"},
        {"£", "", "GBP"},
        {"€", "", "EUR"},
        {"Kč", "", "CZK"},
        {"us", "", "USD"},
        // A symbol of one letter is no symbol: "r" and "f" are being typed.
        {"r", "", ""},
        {"f", "", ""},
        // Too little to stand for a start of a name.
        {"do", "", ""},
        {"xyz", "", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Without SkipEmptyParts an empty text would split into a list holding one empty code
        // instead of an empty list.
        const QStringList first = QString::fromLatin1(c.first).split(u',', Qt::SkipEmptyParts);
        EXPECT_EQ(codes(findCurrencies(QString::fromUtf8(c.typed), first).found),
                  QString::fromLatin1(c.found));
    }
}

TEST(CurrencyFinderTest, AnUnknownNameGetsCloseCandidates) {
    struct Case {
        const char *typed;
        const char *candidates; // the closest first, at most five
    };
    // "usdd" is one letter too long for a code, and "lyre" one letter away from "lire", so it
    // offers the same three currencies that "lire" finds. Text that is close to nothing gets an
    // empty list, not a forced guess.
    const Case cases[] = {
        {"Itallian Liras", "ITL"},
        {"dollaro australano", "AUD"},
        {"swedsh crowns", "SEK"},
        {"usdd", "USD"},
        {"lyre", "ITL,TRY,MTL"},
        {"pesetta spagnola", "ESP"},
        {"xyz", ""},
        {"hello world", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const CurrencyFind find = findCurrencies(QString::fromUtf8(c.typed), {}, Candidates::Yes);
        // Near misses must stay out of found, so that a caller cannot take a guess for a match.
        EXPECT_TRUE(find.found.isEmpty());
        EXPECT_EQ(codes(find.candidates), QString::fromLatin1(c.candidates));
    }
}

TEST(CurrencyFinderTest, ABatchFindsOnlyWholeCodesSymbolsAndNames) {
    EXPECT_EQ(codes(findCurrenciesExactly(u"Usd")), "USD");
    EXPECT_EQ(codes(findCurrenciesExactly(u"Japanese YEN")), "JPY");
    EXPECT_EQ(codes(findCurrenciesExactly(u"lira turca")), "TRY");
    // findCurrencies answers "lire" with three currencies; here a shared word gives none. The
    // misspelling below gives none either, so a batch never goes on with a guess.
    EXPECT_EQ(codes(findCurrenciesExactly(u"lire")), "");
    EXPECT_EQ(codes(findCurrenciesExactly(u"Itallian Liras")), "");
}

TEST(CurrencyFinderTest, TheProblemNamesTheChoicesInTheProgramsLanguage) {
    // Three outcomes have their own sentence: several matches ask for a code, near misses are
    // offered as possibilities, and with neither the text is called unknown. The names follow the
    // language, but ITL keeps its "Italian Liras" even in the Italian sentence.
    EXPECT_EQ(currencyFindProblem("lire", findCurrencies(u"lire"), Language::Italian),
              "'lire' può essere: Italian Liras (ITL), Lire turche (TRY), Lira maltese (MTL); "
              "scrivere il codice di quella voluta");
    // With no language given, the sentence and the names are in English.
    EXPECT_EQ(currencyFindProblem("lire", findCurrencies(u"lire"), std::nullopt),
              "'lire' may be any of: Italian Liras (ITL), Turkish Lira (TRY), Maltese lira (MTL); "
              "write the code of the one you mean");
    EXPECT_EQ(
        currencyFindProblem("usdd", findCurrencies(u"usdd", {}, Candidates::Yes), Language::French),
        "'usdd' n'est pas une devise ; peut-être : USA Dollars (USD)");
    EXPECT_EQ(
        currencyFindProblem("xyz", findCurrencies(u"xyz", {}, Candidates::Yes), Language::Spanish),
        "'xyz' no es ni el código ni el nombre de una moneda");
}

TEST(CurrencyNamesTest, TheDesignsSeventeenKeepTheirNamesTheOthersAreInTheLanguage) {
    struct Case {
        const char *code;
        // The order must equal the values of Language, since the loop below uses the language as
        // the index.
        std::array<const char *, 4> shown; // Italian, English, French, Spanish
    };
    const Case cases[] = {
        {"ITL", {"Italian Liras", "Italian Liras", "Italian Liras", "Italian Liras"}},
        {"NOK", {"Norvegian Crowns", "Norvegian Crowns", "Norvegian Crowns", "Norvegian Crowns"}},
        {"SEK", {"Corone svedesi", "Swedish kronor", "Couronnes suédoises", "Coronas suecas"}},
        {"AUD",
         {"Dollari australiani", "Australian dollars", "Dollars australiens",
          "Dólares australianos"}},
        {"GRD", {"Dracma greca", "Greek drachmas", "Drachmes grecques", "Dracmas griegos"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // Dereferenced without a check, so a code added to the cases must exist in the table.
        const Currency &currency = *findCurrencyByCode(QString::fromLatin1(c.code));
        for (Language language : kLanguages)
            EXPECT_EQ(shownCurrencyName(currency, language),
                      QString::fromUtf8(c.shown[std::size_t(language)]));
        EXPECT_EQ(shownCurrencyName(currency, std::nullopt),
                  QString::fromUtf8(c.shown[std::size_t(Language::English)]));
    }
}

} // namespace
