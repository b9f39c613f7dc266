// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line takes from outside and prints back: its words
// within bounds, in time linear in them, and nothing that could steer a
// terminal.
#include "cli/cliio.h"
#include "cli/conversionrequest.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace solvano::cli {
namespace {

// Returns the message of the usage error that `run` throws, or an empty string when it throws
// none, so a missing refusal shows up as a text mismatch. Any other exception passes through and
// fails the test.
QString usageMessage(const std::function<void()> &run) {
    try {
        run();
    } catch (const UsageError &error) {
        return error.message();
    }
    return {};
}

TEST(TerminalText, WritesOutEveryCharacterThatSteersATerminal) {
    EXPECT_EQ(terminalText(QStringLiteral("Reading /tmp/eurofxref-hist.zip")),
              QStringLiteral("Reading /tmp/eurofxref-hist.zip"));
    EXPECT_EQ(terminalText(QStringLiteral("a\x1b]0;title\x07z")),
              QStringLiteral("a\\x1b]0;title\\x07z"));
    EXPECT_EQ(terminalText(QStringLiteral("\t\n\r\x7f")), QStringLiteral("\\x09\\x0a\\x0d\\x7f"));
    // C1: the eight-bit escape and control sequence introducers.
    EXPECT_EQ(terminalText(QString(QChar(0x9b)) + QStringLiteral("2J") + QChar(0x9d)),
              QStringLiteral("\\x9b2J\\x9d"));
    // Bidirectional overrides and isolates, zero widths, line separators.
    for (const char16_t c :
         {u'\u202e', u'\u2066', u'\u200b', u'\u200f', u'\u2028', u'\u2029', u'\ufeff'}) {
        SCOPED_TRACE(int(c));
        const QString shown =
            terminalText(QStringLiteral("file") + QChar(c) + QStringLiteral(".zip"));
        EXPECT_EQ(shown, QStringLiteral("file\\u%1.zip").arg(int(c), 4, 16, QLatin1Char('0')));
    }
    // Letters of every script stay as they are.
    EXPECT_EQ(terminalText(QStringLiteral("Złoty ¥ € Ελλάδα")), QStringLiteral("Złoty ¥ € Ελλάδα"));
}

// Runs of spaces and tabs separate words and leave no empty ones, also at either end of the text.
TEST(ConversionWords, ALongTextIsRefusedBeforeItsWords) {
    EXPECT_EQ(conversionWords(QStringLiteral(" 100\tUSD  EUR ")),
              (QStringList{"100", "USD", "EUR"}));
    // "100 USD " is 8 characters, so the filler brings the text to exactly the limit, which is
    // still accepted. One more character makes 257 and is refused, and the message quotes only the
    // first 64: those 8 and 56 of the filler.
    const QString longest = QStringLiteral("100 USD ") + QString(kLongestConversion - 8, u'x');
    EXPECT_EQ(conversionWords(longest).size(), 3);
    const QString tooLong = longest + u'x';
    EXPECT_EQ(
        usageMessage([&] { conversionWords(tooLong); }),
        QStringLiteral("A conversion has at most 256 characters; this one has 257: '100 USD ") +
            QString(56, u'x') + QStringLiteral("…'"));
}

// The limit of 9 is one amount plus two names of four words. The accepted request has 8 words, and
// adding two more gives the 10 that the message reports.
TEST(ConversionWords, TooManyWordsAreRefusedBeforeAnyNameIsLookedFor) {
    // The longest names have four words: an amount and two of them.
    const QStringList longest{"5", "dollari", "di", "Hong", "Kong", "South", "Korean", "Won"};
    // Nothing marks where the first name ends, so the parser has to find the split itself: four
    // Italian words for HKD, then three English ones for KRW.
    const ConversionRequest request = parseRequest(longest, false);
    EXPECT_EQ(request.from, "HKD");
    EXPECT_EQ(request.to, "KRW");
    EXPECT_EQ(usageMessage([&] {
                  parseRequest(longest + QStringList{"EUR", "EUR"}, false);
              }),
              QStringLiteral("A conversion has at most 9 words, AMOUNT FROM [TO] with names of at "
                             "most 4 words each; this one has 10"));
    // Forty thousand words are refused by their count (bench/commandline.sh
    // times them).
    QStringList many{QStringLiteral("100")};
    // With the amount in front, the list comes to 40001 words, the count the message must end
    // with.
    for (int i = 0; i < 40'000; ++i)
        many << QStringLiteral("USD");
    EXPECT_TRUE(usageMessage([&] { parseRequest(many, true); }).endsWith(u"this one has 40001"));
}

// Codes and names can stand on either side in any letter case, and a name may run over several
// words. Without a second currency the target is EUR, as in "100 usd". The amount may have a
// decimal comma.
TEST(ConversionWords, EveryMixOfNamesAndCodesStillReads) {
    struct Case {
        QStringList words;
        const char *from;
        const char *to;
    };
    const Case cases[] = {
        {{"100", "usd"}, "USD", "EUR"},
        {{"100,5", "USA", "Dollars", "Japanese", "YEN"}, "USD", "JPY"},
        {{"1", "DEM", "S.", "African", "Rands"}, "DEM", "ZAR"},
        {{"1", "Hong", "Kong", "Dollars"}, "HKD", "EUR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words.join(u' ').toStdString());
        const ConversionRequest request = parseRequest(c.words, false);
        EXPECT_EQ(request.from, QString::fromLatin1(c.from));
        EXPECT_EQ(request.to, QString::fromLatin1(c.to));
    }
}

TEST(ConversionWords, NamesAsPeopleWriteThemAndWhatIsWrongWithTheRest) {
    struct Case {
        QStringList words;
        const char *read; // "FROM TO", or the usage error
    };
    // With these choices the messages come in Italian, while names are still read in other
    // languages and forms, such as "Dólar canadiense" or "zlotys".
    const NameChoices italian{{"MTL", "EUR"}, Language::Italian};
    // The rows go from names that settle on one currency to those that don't. "lire turche" is
    // TRY, but "lire" alone fits three currencies, so it is refused with their codes listed and
    // none is picked. A near miss such as "Itallian Liras" is quoted whole, without the "usd"
    // after it, and gets a suggestion; a word close to nothing gets none.
    const Case cases[] = {
        {{"1", "Italian", "Lira"}, "ITL EUR"},
        {{"1", "italian", "liras", "usd"}, "ITL USD"},
        {{"1", "lire", "turche", "corone", "svedesi"}, "TRY SEK"},
        {{"1", "Dólar", "canadiense", "yen"}, "CAD JPY"},
        {{"1", "zlotys"}, "PLN EUR"},
        {{"5", "euro", "lire"},
         "'lire' può essere: Lira maltese (MTL), Italian Liras (ITL), Lire turche (TRY); "
         "scrivere il codice di quella voluta"},
        {{"5", "dollaro"},
         "'dollaro' può essere: USA Dollars (USD), Dollari australiani (AUD), Dollari canadesi "
         "(CAD), Dollari di Hong Kong (HKD), Dollari neozelandesi (NZD), Dollari di Singapore "
         "(SGD); scrivere il codice di quella voluta"},
        {{"5", "Itallian", "Liras", "usd"},
         "'Itallian Liras' non è una valuta; forse: Italian Liras (ITL)"},
        {{"5", "usd", "frobnitz"}, "'frobnitz' non è né il codice né il nome di una valuta"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words.join(u' ').toStdString());
        // Result and error go into the same string, so a row that should fail but parses, or the
        // reverse, shows up as a plain mismatch.
        QString read;
        try {
            const ConversionRequest request = parseRequest(c.words, false, italian);
            read = request.from + u' ' + request.to;
        } catch (const UsageError &error) {
            read = error.message();
        }
        EXPECT_EQ(read, QString::fromUtf8(c.read));
    }
}

// `takeOperands` removes the "--" and all that follows from its argument and returns what
// followed. Behind the "--", "--on" and "-5" are plain words; the "--on" before it stays with its
// value. Without a "--" it returns nothing and leaves the list as it was.
TEST(Arguments, DashDashEndsTheOptions) {
    QStringList arguments{"-q", "--on", "2013-03-22", "--", "--on", "-5", "USD"};
    const QStringList operands = takeOperands(arguments);
    EXPECT_EQ(operands, (QStringList{"--on", "-5", "USD"}));
    EXPECT_EQ(arguments, (QStringList{"-q", "--on", "2013-03-22"}));
    QStringList none{"100", "USD"};
    EXPECT_TRUE(takeOperands(none).isEmpty());
    EXPECT_EQ(none, (QStringList{"100", "USD"}));
}

// Both spellings are taken, "--on=DAY" and "--on DAY". The earlier one is removed too, though only
// the last sets the day, here the 22nd over the 21st. The separate value goes with its option, or
// it would be left among the words of the conversion.
TEST(Arguments, EveryDayOptionIsTakenTheLastCounting) {
    QStringList arguments{"--on=2013-03-21", "100", "--on", "2013-03-22", "USD"};
    EXPECT_EQ(takeDayOption(arguments), QDate(2013, 3, 22));
    EXPECT_EQ(arguments, (QStringList{"100", "USD"}));
}

} // namespace
} // namespace solvano::cli
