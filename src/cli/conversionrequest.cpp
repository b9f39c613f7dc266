// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/conversionrequest.h"

#include "cli/cliio.h"
#include "core/currencies/amounttext.h"
#include "core/currencies/currency.h"
#include "core/currencies/currencyfinder.h"
#include "core/currencies/currencynames.h"

#include <algorithm>

namespace solvano::cli {
namespace {

// Only ASCII letters count, in either case; codeOf puts the result in upper case.
bool looksLikeCode(const QString &text) {
    if (text.size() != 3)
        return false;
    for (QChar c : text) {
        if (!(c >= u'A' && c <= u'Z') && !(c >= u'a' && c <= u'z'))
            return false;
    }
    return true;
}

// A whole code, symbol or name first; a start of a name only when no
// reading of the words has one of those.
enum class Match { Whole, Start };

std::optional<QString> codeOf(const QString &text, bool anyCode, Match match) {
    const QList<const Currency *> found =
        match == Match::Whole ? findCurrenciesExactly(text) : findCurrencies(text).found;
    // Only a single match is an answer. Several give nothing, even with anyCode, and the
    // code-shaped fallback applies only when the finder has no match. With anyCode, three letters
    // that match nothing whole are therefore taken as a code in the Whole pass, before starts of
    // names are tried.
    if (found.size() == 1)
        return QString(found.first()->code);
    if (found.isEmpty() && anyCode && looksLikeCode(text))
        return text.toUpper();
    return std::nullopt;
}

UsageError unknownCurrency(const QString &text, const NameChoices &choices) {
    // The search uses the text as typed; only the quotation in the message is shortened and
    // escaped. The error is returned, not thrown, so each caller decides where to throw it.
    const CurrencyFind find = findCurrencies(text, choices.first, Candidates::Yes);
    return UsageError(currencyFindProblem(shownInput(text), find, choices.language));
}

// The words of the longest currency name ("dollaro di Hong Kong").
qsizetype longestNameWords() {
    // Worked out once, on first use. simplified() leaves single blanks between words, so blanks
    // plus one is the number of words: three blanks in "dollaro di Hong Kong" make four.
    static const qsizetype longest = [] {
        qsizetype words = 1;
        for (const Currency &currency : currencies()) {
            for (const QString &name : currencyNamesOf(currency))
                words = std::max(words, name.simplified().count(u' ') + 1);
        }
        return words;
    }();
    return longest;
}

std::optional<ConversionRequest> readPair(const QStringList &rest, bool anyCode, Match match,
                                          qsizetype nameWords) {
    // FROM takes as many words as make a currency, TO the rest; neither is
    // longer than the longest name.
    for (qsizetype split = 1; split <= std::min(rest.size(), nameWords); ++split) {
        // Too many words would be left for TO, so FROM has to grow. With six words and names of at
        // most four, the splits tried are 2, 3 and 4.
        if (rest.size() - split > nameWords)
            continue;
        const std::optional<QString> from = codeOf(rest.mid(0, split).join(u' '), anyCode, match);
        if (!from)
            continue;
        // FROM used up all the words, so no TO was given and the euro stands in. The amount stays
        // empty here and parseRequest fills it in.
        if (split == rest.size())
            return ConversionRequest{{}, *from, QStringLiteral("EUR"), std::nullopt};
        // The shortest FROM that leaves a readable TO wins. When the remaining words name nothing,
        // the loop goes on with a longer FROM.
        if (const std::optional<QString> to = codeOf(rest.mid(split).join(u' '), anyCode, match))
            return ConversionRequest{{}, *from, *to, std::nullopt};
    }
    return std::nullopt;
}

// Why no reading works, of the words that do not name one currency: FROM
// as far as it names some, else all of them when they are close to a name,
// else what comes before a TO that names some.
UsageError unreadPair(const QStringList &rest, const NameChoices &choices) {
    // The longest FROM is tried first. If it names several currencies, it is the part to report;
    // if it names just one, FROM is fine and the words after it are at fault.
    for (qsizetype split = rest.size(); split >= 1; --split) {
        const QString from = rest.first(split).join(u' ');
        const QList<const Currency *> found = findCurrencies(from).found;
        if (found.size() > 1 || (found.size() == 1 && split == rest.size()))
            return unknownCurrency(from, choices);
        if (found.size() == 1)
            return unknownCurrency(rest.sliced(split).join(u' '), choices);
    }
    const QString all = rest.join(u' ');
    if (!findCurrencies(all, choices.first, Candidates::Yes).candidates.isEmpty())
        return unknownCurrency(all, choices);
    // No beginning of the words names a currency. If an ending does, it is taken as TO and the
    // words before it are reported.
    for (qsizetype split = 1; split < rest.size(); ++split) {
        if (!findCurrencies(rest.sliced(split).join(u' ')).found.isEmpty())
            return unknownCurrency(rest.first(split).join(u' '), choices);
    }
    return unknownCurrency(all, choices);
}

} // namespace

QStringList conversionWords(const QString &text) {
    // The quoted input is filled in last: a "%1" inside it would otherwise be replaced by a later
    // arg().
    if (text.size() > kLongestConversion)
        throw UsageError(sentence(CommandLineText::TooManyCharacters)
                             .arg(kLongestConversion)
                             .arg(text.size())
                             .arg(shownInput(text)));
    return text.simplified().split(u' ', Qt::SkipEmptyParts);
}

ConversionRequest parseRequest(const QStringList &words, bool anyCode, const NameChoices &choices) {
    if (words.size() < 2)
        throw UsageError(sentence(CommandLineText::AmountAndCurrency));
    const qsizetype nameWords = longestNameWords();
    // One amount and two names: with names of at most four words the limit is nine. This also
    // bounds the splits that readPair and unreadPair go through.
    if (words.size() > 1 + 2 * nameWords)
        throw UsageError(sentence(CommandLineText::TooManyWords)
                             .arg(1 + 2 * nameWords)
                             .arg(nameWords)
                             .arg(words.size()));
    ConversionRequest request;
    const std::optional<QString> amount = amountWithDot(words[0]);
    if (!amount)
        throw UsageError(sentence(CommandLineText::NotAnAmount).arg(shownInput(words[0])));
    request.amount = *amount;

    const QStringList rest = words.mid(1);
    // Every split is tried with whole names before any split with starts of names, so a loose
    // match cannot win over an exact one found at a later split.
    for (Match match : {Match::Whole, Match::Start}) {
        if (std::optional<ConversionRequest> pair = readPair(rest, anyCode, match, nameWords)) {
            pair->amount = request.amount;
            return *pair;
        }
    }
    throw unreadPair(rest, choices);
}

NameChoices nameChoices(const StoredSettings &stored, std::optional<Language> language) {
    NameChoices choices{{}, language};
    if (stored.choice) {
        // A saved name that matches no currency is skipped, so the list holds two codes at most
        // and may be empty.
        for (const QString &name : {stored.choice->primary, stored.choice->secondary}) {
            if (const Currency *currency = findCurrency(name))
                choices.first << QString(currency->code);
        }
    }
    return choices;
}

void checkCodesHeld(const ConversionRequest &request, const HistorySnapshot &history) {
    // parseRequest with anyCode lets any three letters through, so this check has to follow once
    // the history is loaded. A code from the program's own currencies passes even if the history
    // lacks it.
    for (const QString &code : {request.from, request.to}) {
        if (!findCurrencyByCode(code) && !history.codes().contains(code))
            throw unknownCurrency(code, {});
    }
}

bool usesHistory(const ConversionRequest &request, QDate today) {
    // A request without a day, or with today's date given outright, is not answered from the
    // history. Any other day is, a later one included.
    return request.day && *request.day != today;
}

} // namespace solvano::cli
