// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/currencyfinder.h"

#include "core/currencies/currencynames.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace solvano {
namespace {

// Turns typed text into currencies in stages: the text is folded, looked up whole among codes and
// names, then among symbols, then matched against the starts of names and, when asked for,
// measured by edit distance. Each stage runs only when those before it found nothing. The stages
// share one index, built at first use from the currency table and the names and symbols of each
// currency, with keys folded as the text is. Results are pointers into the currency table, which
// is how they can be put in its order.
constexpr qsizetype kShortestStart = 3;
constexpr qsizetype kMostCandidates = 5;

// Lower case, accents, dots and apostrophes gone, hyphens as blanks: "Dólar",
// "dolar" and "DOLAR" are one; "S. African" is "s african".
QString folded(QStringView text) {
    // Form D splits "ó" into "o" and a combining mark, so that the loop can drop the mark and keep
    // the letter.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString plain;
    plain.reserve(decomposed.size());
    for (QChar c : decomposed) {
        // A dot goes without leaving a blank, so "U.S." becomes the one word "us", while a hyphen
        // or an apostrophe below separates two words.
        if (c.category() == QChar::Mark_NonSpacing || c == u'.')
            continue;
        if (c == u'-' || c == u'\'' || c == u'\u2019')
            plain += u' ';
        else
            plain += c.toLower();
    }
    // Trims the ends and makes each run of white space one blank, so that splitting a key at
    // blanks later gives no empty words.
    return plain.simplified();
}

// Holds only for a pointer into the table itself: the address of a copied Currency has no index.
// The loops here therefore take currencies by reference.
qsizetype tableIndex(const Currency *currency) {
    return currency - currencies().data();
}

bool publishedByEcb(const Currency &currency) {
    return currency.rate == Currency::Rate::Ecb ||
           (currency.rate == Currency::Rate::Field && currency.field.fromEcb);
}

struct NameEntry {
    QString name; // folded
    QStringList words;
    const Currency *currency;
};

// Each key holds a list because currencies share names and symbols. The names are also kept as a
// plain sequence, since a hash answers whole keys only and the searches by start and by distance
// must go through them all.
struct Index {
    QHash<QString, QList<const Currency *>> whole; // folded codes and names
    QHash<QString, QList<const Currency *>> symbols;
    std::vector<NameEntry> names;
};

void addTo(QHash<QString, QList<const Currency *>> &table, const QString &key,
           const Currency *currency) {
    // A new key gets an empty list here. Names that differ only in case or accents fold to one
    // key, so the same currency can arrive twice and is kept once.
    QList<const Currency *> &list = table[key];
    if (!list.contains(currency))
        list << currency;
}

const Index &index() {
    // Built once, at the first call, and constant from then on, so references and iterators into
    // it stay valid between calls.
    static const Index built = [] {
        Index index;
        for (const Currency &currency : currencies()) {
            addTo(index.whole, folded(QString(currency.code)), &currency);
            for (const QString &name : currencyNamesOf(currency)) {
                const QString key = folded(name);
                addTo(index.whole, key, &currency);
                // One currency may add the same folded name more than once; the searches that read
                // this list drop the repeats themselves.
                index.names.push_back({key, key.split(u' '), &currency});
            }
            for (const QString &symbol : currencySymbolsOf(currency))
                addTo(index.symbols, folded(symbol), &currency);
        }
        return index;
    }();
    return built;
}

QList<const Currency *> inTableOrder(QList<const Currency *> found) {
    // Sorting must come first, as unique removes only equal neighbours: table positions 7, 2, 7
    // become 2, 7, 7 and then 2, 7.
    std::sort(found.begin(), found.end(),
              [](const Currency *a, const Currency *b) { return tableIndex(a) < tableIndex(b); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Moves the currencies named in `first` to the front and keeps the order within both parts. The
// order of `first` itself does not count: two of its codes come out in table order.
QList<const Currency *> firstOf(QList<const Currency *> found, const QStringList &first) {
    std::stable_partition(found.begin(), found.end(), [&first](const Currency *currency) {
        return first.contains(QString(currency->code));
    });
    return found;
}

QList<const Currency *> wholeMatches(const QString &key, const QStringList &first) {
    const Index &table = index();
    // A hit among codes and names ends the search, so a symbol with the same key is not
    // considered.
    if (auto found = table.whole.constFind(key); found != table.whole.cend())
        return firstOf(inTableOrder(*found), first);
    if (auto found = table.symbols.constFind(key); found != table.symbols.cend()) {
        QList<const Currency *> bySymbol = inTableOrder(*found);
        // The later partition is the stronger one: this one puts the ECB's currencies ahead, then
        // firstOf puts those of `first` ahead of them. Both are stable, so table order remains
        // within each part.
        std::stable_partition(bySymbol.begin(), bySymbol.end(),
                              [](const Currency *currency) { return publishedByEcb(*currency); });
        return firstOf(bySymbol, first);
    }
    return {};
}

// Each typed word starts a word of its own of the name, in any order.
bool wordsStart(const QStringList &typed, const QStringList &words) {
    if (typed.size() > words.size())
        return false;
    // A word of the name serves one typed word only: "lira lira" does not match "turkish lira".
    QList<bool> taken(words.size(), false);
    for (const QString &word : typed) {
        bool found = false;
        for (qsizetype i = 0; i < words.size() && !found; ++i) {
            if (taken[i])
                continue;
            // A word under three letters must equal the name's word, so "s african" fits "s
            // african rand" by its whole "s"; from three letters on, a start is enough.
            if (words[i] == word || (word.size() >= kShortestStart && words[i].startsWith(word)))
                found = taken[i] = true;
        }
        if (!found)
            return false;
    }
    return true;
}

// Names that begin with the text, and names each of whose words the text's
// words begin ("zlotys" of "Polish Zlotys", "liras" of "Irish Liras").
QList<const Currency *> startMatches(const QString &key) {
    const QStringList typed = key.split(u' ');
    QList<const Currency *> found;
    for (const NameEntry &entry : index().names) {
        // The whole text as a start also covers a short last word: "italian l" begins "italian
        // lira", though "l" alone is too short for wordsStart.
        if ((key.size() >= kShortestStart && entry.name.startsWith(key)) ||
            wordsStart(typed, entry.words))
            found << entry.currency;
    }
    return found;
}

// Optimal string alignment distance: edits, with two neighbours swapped as one.
qsizetype distance(QStringView a, QStringView b) {
    // d[i][j] is the distance between the first i characters of a and the first j of b; the extra
    // row and column stand for the empty start.
    std::vector<std::vector<qsizetype>> d(std::size_t(a.size() + 1),
                                          std::vector<qsizetype>(std::size_t(b.size() + 1)));
    for (qsizetype i = 0; i <= a.size(); ++i)
        d[std::size_t(i)][0] = i;
    for (qsizetype j = 0; j <= b.size(); ++j)
        d[0][std::size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const auto I = std::size_t(i), J = std::size_t(j);
            const qsizetype cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[I][J] = std::min({d[I - 1][J] + 1, d[I][J - 1] + 1, d[I - 1][J - 1] + cost});
            // A swap of neighbours costs 1 on top of what came before both: "lria" and "lira" are
            // 1 apart, where two replacements would make it 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[I][J] = std::min(d[I][J], d[I - 2][J - 2] + 1);
        }
    }
    return d[std::size_t(a.size())][std::size_t(b.size())];
}

// How far the text is from the name or a start of it of about its length.
qsizetype distanceToName(const QString &key, const QString &name) {
    qsizetype best = distance(key, name);
    // Lets an unfinished name be close: "italain" is 1 swap from the first 7 characters of
    // "italian lira", but at least 5 edits from the whole. The check on the length keeps the start
    // nonempty and shorter than the name.
    for (qsizetype length = key.size() - 1; length <= key.size() + 1; ++length) {
        if (length > 0 && length < name.size())
            best = std::min(best, distance(key, QStringView(name).first(length)));
    }
    return best;
}

// The tolerance grows with the text. With two edits allowed, a three-letter text would be close to
// any code that shares one letter with it in the same place.
qsizetype mostEdits(const QString &key) {
    if (key.size() <= 4)
        return 1;
    return key.size() <= 8 ? 2 : 3;
}

QList<const Currency *> closeCandidates(const QString &key) {
    // The fewest edits for each currency, over its code and all its names.
    QHash<const Currency *, qsizetype> best;
    auto consider = [&best, &key](const Currency *currency, const QString &name) {
        const qsizetype edits = distanceToName(key, name);
        if (edits > mostEdits(key))
            return;
        auto found = best.find(currency);
        if (found == best.end())
            best.insert(currency, edits);
        else
            *found = std::min(*found, edits);
    };
    for (const Currency &currency : currencies())
        consider(&currency, folded(QString(currency.code)));
    for (const NameEntry &entry : index().names)
        consider(entry.currency, entry.name);
    // The hash gives its keys in no fixed order. Table order first, then a stable sort by edits,
    // makes equally close currencies come out the same each time; the cut to the limit must
    // follow, so that the closest stay.
    QList<const Currency *> candidates = inTableOrder(best.keys());
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&best](const Currency *a, const Currency *b) { return best[a] < best[b]; });
    if (candidates.size() > kMostCandidates)
        candidates.resize(kMostCandidates);
    return candidates;
}

QString listed(const QList<const Currency *> &found, std::optional<Language> language) {
    QStringList names;
    for (const Currency *currency : found)
        names << QStringLiteral("%1 (%2)").arg(shownCurrencyName(*currency, language),
                                               currency->code);
    return names.join(QStringLiteral(", "));
}

} // namespace

CurrencyFind findCurrencies(QStringView text, const QStringList &first, Candidates candidates) {
    const QString key = folded(text);
    // Text of nothing but blanks or dots folds to nothing and ends here, with both lists empty.
    if (key.isEmpty())
        return {};
    CurrencyFind find;
    find.found = wholeMatches(key, first);
    if (find.found.isEmpty())
        find.found = firstOf(inTableOrder(startMatches(key)), first);
    // No name is longer: a longer text is close to none.
    constexpr qsizetype kLongestName = 40;
    // The work of the distance grows with the product of both lengths, so this limit also keeps a
    // long pasted text from being costly.
    if (find.found.isEmpty() && candidates == Candidates::Yes && key.size() <= kLongestName)
        find.candidates = closeCandidates(key);
    return find;
}

QList<const Currency *> findCurrenciesExactly(QStringView text) {
    return wholeMatches(folded(text), {});
}

QString currencyNameOfTyped(const QString &text) {
    // An exact table name is settled first: folded, it might be shared by several currencies, and
    // one() would then give null.
    if (findCurrency(text))
        return text;
    const Currency *currency = findCurrencies(text).one();
    return currency ? QString(currency->name) : text;
}

QString currencyFindProblem(const QString &text, const CurrencyFind &find,
                            std::optional<Language> language) {
    // By Language; %1: the text, %2: the currencies with their codes.
    constexpr const char *kSeveral[] = {
        "'%1' può essere: %2; scrivere il codice di quella voluta",
        "'%1' may be any of: %2; write the code of the one you mean",
        "'%1' peut désigner : %2 ; écrivez le code de celle que vous voulez",
        "'%1' puede ser: %2; escriba el código de la que busca",
    };
    constexpr const char *kClose[] = {
        "'%1' non è una valuta; forse: %2",
        "'%1' is not a currency; perhaps: %2",
        "'%1' n'est pas une devise ; peut-être : %2",
        "'%1' no es una moneda; quizá: %2",
    };
    constexpr const char *kNone[] = {
        "'%1' non è né il codice né il nome di una valuta",
        "'%1' is neither a currency code nor a name",
        "'%1' n'est ni le code ni le nom d'une devise",
        "'%1' no es ni el código ni el nombre de una moneda",
    };
    // These checks compare counts only; the order of the texts must follow Language too, as its
    // value is the index.
    static_assert(std::size(kSeveral) == std::size(kLanguages));
    static_assert(std::size(kClose) == std::size(kLanguages));
    static_assert(std::size(kNone) == std::size(kLanguages));
    const auto at = std::size_t(language.value_or(Language::English));
    // Meant for a find whose one() is null: with exactly one currency found, the text would fall
    // through to the last message.
    if (find.found.size() > 1)
        return QString::fromUtf8(kSeveral[at]).arg(text, listed(find.found, language));
    if (!find.candidates.isEmpty())
        return QString::fromUtf8(kClose[at]).arg(text, listed(find.candidates, language));
    return QString::fromUtf8(kNone[at]).arg(text);
}

} // namespace solvano
