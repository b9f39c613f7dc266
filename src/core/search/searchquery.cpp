// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/searchquery.h"

#include "core/currencies/amounttext.h"
#include "core/currencies/currency.h"
#include "core/currencies/currencyfinder.h"
#include "core/currencies/isoday.h"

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

// Apart from the words around them even when glued ("€100", "100usd=eur").
bool isSymbol(QChar c) {
    return c == u'€' || c == u'$' || c == u'£' || c == u'¥' || c == u'=';
}

// The currencies all the words stand for together, as the one finder reads
// them: "swedish crowns", "lire", "kr".
QStringList codesOfWords(const QStringList &words) {
    if (words.isEmpty())
        return {};
    QStringList codes;
    for (const Currency *currency : findCurrencies(words.join(u' ')).found)
        codes << QString(currency->code);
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
    const bool shortYear = !shortDateFormat.contains(QLatin1String("yyyy"));
    QDate day = QDate::fromString(text, shortDateFormat);
    if (day.isValid()) {
        // A two-digit year is of this century: the history begins in 1999.
        if (shortYear && day.year() < 2000)
            day = day.addYears(100);
        return day;
    }
    // The same order with the year written whole: "22/03/2013".
    if (!shortYear)
        return std::nullopt;
    QString wholeYear = shortDateFormat;
    wholeYear.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    day = QDate::fromString(text, wholeYear);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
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
// joining word, or where the first currency ends and a second begins, the
// first as long as it goes ("swedish crowns" is one currency, not a Swedish
// one into every crown).
std::optional<Pair> pairOf(const QStringList &words) {
    for (qsizetype i = 1; i + 1 < words.size(); ++i) {
        if (!joinWords().contains(words[i]))
            continue;
        Pair pair{codesOfWords(words.first(i)), codesOfWords(words.sliced(i + 1))};
        if (!pair.from.isEmpty() && !pair.to.isEmpty())
            return pair;
    }
    for (qsizetype split = words.size(); split >= 1; --split) {
        Pair pair{codesOfWords(words.first(split)), codesOfWords(words.sliced(split))};
        if (pair.from.isEmpty())
            continue;
        if (split == words.size() || !pair.to.isEmpty())
            return pair;
    }
    return std::nullopt;
}

} // namespace

std::optional<SearchQuery> parseSearchQuery(QStringView text, const QString &shortDateFormat,
                                            QChar groupMark) {
    if (text.size() > kLongestQuery || !std::all_of(text.begin(), text.end(), acceptable))
        return std::nullopt;
    QStringList words = wordsOf(text);
    if (words.isEmpty())
        return std::nullopt;

    SearchQuery query;
    // "€100": a symbol before its amount.
    if (words.size() > 1 && words[0].size() == 1 && isSymbol(words[0][0]) &&
        amountWithGrouping(words[1], groupMark))
        words.swapItemsAt(0, 1);
    const std::optional<QString> amount = amountWithGrouping(words.first(), groupMark);
    if (amount)
        words.removeFirst();
    query.day = takeDay(words, shortDateFormat);
    if (words.isEmpty())
        return std::nullopt;
    const std::optional<Pair> pair = pairOf(words);
    if (!pair)
        return std::nullopt;
    query.amount = amount.value_or(QStringLiteral("1"));
    query.from = pair->from;
    query.to = pair->to;
    return query;
}

} // namespace solvano
