// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/searchquery.h"

#include "core/currencies/amounttext.h"
#include "core/currencies/currency.h"
#include "core/currencies/isoday.h"

#include <QHash>
#include <algorithm>

namespace solvano {
namespace {

// No conversion needs more: a longer text is no query, and is dropped
// before any work is done on it.
constexpr qsizetype kLongestQuery = 200;

const QStringList &joinWords() {
    static const QStringList words{QStringLiteral("in"), QStringLiteral("to"),
                                   QStringLiteral("en"), QStringLiteral("a"),
                                   QStringLiteral("="),  QStringLiteral("into")};
    return words;
}

// "on" in English, Italian, French and Spanish.
const QStringList &dayWords() {
    static const QStringList words{QStringLiteral("on"), QStringLiteral("il"), QStringLiteral("le"),
                                   QStringLiteral("el")};
    return words;
}

bool isSymbol(QChar c) {
    return c == u'€' || c == u'$' || c == u'£' || c == u'¥' || c == u'=';
}

QString symbolCode(const QString &word) {
    if (word == u"€")
        return QStringLiteral("EUR");
    if (word == u"$")
        return QStringLiteral("USD");
    if (word == u"£")
        return QStringLiteral("GBP");
    if (word == u"¥")
        return QStringLiteral("JPY");
    return {};
}

// Each word of every currency's name, in lower case, with the codes of the
// currencies whose name has it, in the table's order.
const QHash<QString, QStringList> &nameWords() {
    static const QHash<QString, QStringList> words = [] {
        QHash<QString, QStringList> table;
        for (const Currency &currency : currencies()) {
            const QString name = QString(currency.name).toLower();
            for (QString word : name.split(u' ', Qt::SkipEmptyParts)) {
                if (word.endsWith(u'.'))
                    word.chop(1);
                QStringList &codes = table[word];
                if (!codes.contains(QString(currency.code)))
                    codes << QString(currency.code);
            }
        }
        return table;
    }();
    return words;
}

// The codes one word stands for: a code, a symbol, or a word of names,
// singular or plural ("crown", "crowns", "euros").
QStringList codesOfWord(const QString &word) {
    if (word.size() == 3) {
        if (const Currency *currency = findCurrencyByCode(word))
            return {QString(currency->code)};
    }
    if (const QString code = symbolCode(word); !code.isEmpty())
        return {code};
    const QHash<QString, QStringList> &table = nameWords();
    if (auto found = table.constFind(word); found != table.cend())
        return *found;
    if (auto found = table.constFind(word + u's'); found != table.cend())
        return *found;
    if (word.endsWith(u's')) {
        if (auto found = table.constFind(word.chopped(1)); found != table.cend())
            return *found;
    }
    return {};
}

// The currencies all the words stand for together: "swedish crowns" is the
// one currency both words name.
QStringList codesOfWords(const QStringList &words) {
    if (words.isEmpty())
        return {};
    QStringList codes = codesOfWord(words.first());
    for (qsizetype i = 1; i < words.size() && !codes.isEmpty(); ++i) {
        const QStringList more = codesOfWord(words[i]);
        codes.removeIf([&more](const QString &code) { return !more.contains(code); });
    }
    return codes;
}

bool acceptable(QChar c) {
    const QChar::Category category = c.category();
    return category != QChar::Other_Control && category != QChar::Other_Format &&
           category != QChar::Other_Surrogate && category != QChar::Other_NotAssigned &&
           category != QChar::Other_PrivateUse && c != QChar::ReplacementCharacter;
}

// Lower-case words, with symbols apart and an amount apart from the
// letters glued to it ("100usd", "€100").
QStringList wordsOf(QStringView text) {
    QString spaced;
    spaced.reserve(text.size() * 2);
    QChar previous;
    for (QChar c : text) {
        if (isSymbol(c)) {
            spaced += u' ';
            spaced += c;
            spaced += u' ';
        } else {
            if ((previous.isDigit() && c.isLetter()) || (previous.isLetter() && c.isDigit()))
                spaced += u' ';
            spaced += c.isSpace() ? QChar(u' ') : c;
        }
        previous = c;
    }
    return spaced.toLower().split(u' ', Qt::SkipEmptyParts);
}

std::optional<QDate> dayOf(const QString &text, const QString &shortDateFormat) {
    if (std::optional<QDate> day = isoDay(text))
        return day;
    if (shortDateFormat.isEmpty())
        return std::nullopt;
    QDate day = QDate::fromString(text, shortDateFormat);
    if (!day.isValid())
        return std::nullopt;
    // A two-digit year is of this century: the history begins in 1999.
    if (!shortDateFormat.contains(QLatin1String("yyyy")) && day.year() < 2000)
        day = day.addYears(100);
    return day;
}

// Takes a day, and the word before it, off the end of the words.
std::optional<QDate> takeDay(QStringList &words, const QString &shortDateFormat) {
    // A short date may hold blanks ("15 dic 2026"): up to three words.
    for (qsizetype count = std::min<qsizetype>(3, words.size() - 1); count >= 1; --count) {
        const QString text = words.sliced(words.size() - count).join(u' ');
        const std::optional<QDate> day = dayOf(text, shortDateFormat);
        if (!day)
            continue;
        words.resize(words.size() - count);
        if (!words.isEmpty() && dayWords().contains(words.last()))
            words.removeLast();
        return day;
    }
    return std::nullopt;
}

struct Pair {
    QStringList from;
    QStringList to;
};

// The currencies of the words between the amount and the day: split at a
// joining word, or where the first currency ends and a second begins.
std::optional<Pair> pairOf(const QStringList &words) {
    for (qsizetype i = 1; i + 1 < words.size(); ++i) {
        if (!joinWords().contains(words[i]))
            continue;
        Pair pair{codesOfWords(words.first(i)), codesOfWords(words.sliced(i + 1))};
        if (!pair.from.isEmpty() && !pair.to.isEmpty())
            return pair;
    }
    for (qsizetype split = 1; split <= words.size(); ++split) {
        Pair pair{codesOfWords(words.first(split)), codesOfWords(words.sliced(split))};
        if (pair.from.isEmpty())
            continue;
        if (split == words.size() || !pair.to.isEmpty())
            return pair;
    }
    return std::nullopt;
}

} // namespace

std::optional<SearchQuery> parseSearchQuery(QStringView text, const QString &shortDateFormat) {
    if (text.size() > kLongestQuery || !std::all_of(text.begin(), text.end(), acceptable))
        return std::nullopt;
    QStringList words = wordsOf(text);
    if (words.isEmpty())
        return std::nullopt;

    SearchQuery query;
    // "€100": a symbol before its amount.
    if (words.size() > 1 && !symbolCode(words[0]).isEmpty() && amountWithDot(words[1]))
        words.swapItemsAt(0, 1);
    const std::optional<QString> amount = amountWithDot(words.first());
    if (amount)
        words.removeFirst();
    query.day = takeDay(words, shortDateFormat);
    if (words.isEmpty())
        return std::nullopt;
    const std::optional<Pair> pair = pairOf(words);
    if (!pair)
        return std::nullopt;
    // Without an amount a single currency is too little: "usd" alone is
    // still being typed.
    if (!amount && pair->to.isEmpty())
        return std::nullopt;
    query.amount = amount.value_or(QStringLiteral("1"));
    query.from = pair->from;
    query.to = pair->to;
    return query;
}

} // namespace solvano
