// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/conversionrequest.h"

#include "cli/cliio.h"
#include "core/currencies/amounttext.h"
#include "core/currencies/currency.h"

#include <algorithm>

namespace solvano::cli {
namespace {

bool looksLikeCode(const QString &text) {
    if (text.size() != 3)
        return false;
    for (QChar c : text) {
        if (!(c >= u'A' && c <= u'Z') && !(c >= u'a' && c <= u'z'))
            return false;
    }
    return true;
}

std::optional<QString> codeOf(const QString &text, bool anyCode) {
    if (const Currency *currency = findCurrencyByCode(text))
        return QString(currency->code);
    if (const Currency *currency = findCurrency(text))
        return QString(currency->code);
    if (anyCode && looksLikeCode(text))
        return text.toUpper();
    return std::nullopt;
}

UsageError unknownCurrency(const QString &text) {
    return UsageError(
        QStringLiteral("'%1' is neither a currency code nor a name").arg(shownInput(text)));
}

// The words of the longest currency name ("Hong Kong Dollars").
qsizetype longestNameWords() {
    static const qsizetype longest = [] {
        qsizetype words = 1;
        for (const Currency &currency : currencies())
            words = std::max(words, QString(currency.name).count(u' ') + 1);
        return words;
    }();
    return longest;
}

} // namespace

QStringList conversionWords(const QString &text) {
    if (text.size() > kLongestConversion)
        throw UsageError(sentence(CommandLineText::TooManyCharacters)
                             .arg(kLongestConversion)
                             .arg(text.size())
                             .arg(shownInput(text)));
    return text.simplified().split(u' ', Qt::SkipEmptyParts);
}

ConversionRequest parseRequest(const QStringList &words, bool anyCode) {
    if (words.size() < 2)
        throw UsageError(sentence(CommandLineText::AmountAndCurrency));
    const qsizetype nameWords = longestNameWords();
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

    // FROM takes as many words as make a currency, TO the rest; neither is
    // longer than the longest name.
    const QStringList rest = words.mid(1);
    for (qsizetype split = 1; split <= std::min(rest.size(), nameWords); ++split) {
        if (rest.size() - split > nameWords)
            continue;
        const std::optional<QString> from = codeOf(rest.mid(0, split).join(u' '), anyCode);
        if (!from)
            continue;
        if (split == rest.size()) {
            request.from = *from;
            request.to = QStringLiteral("EUR");
            return request;
        }
        if (const std::optional<QString> to = codeOf(rest.mid(split).join(u' '), anyCode)) {
            request.from = *from;
            request.to = *to;
            return request;
        }
    }
    if (!codeOf(rest[0], anyCode))
        throw unknownCurrency(rest[0]);
    throw unknownCurrency(rest.mid(1).join(u' '));
}

void checkCodesHeld(const ConversionRequest &request, const HistorySnapshot &history) {
    for (const QString &code : {request.from, request.to}) {
        if (!findCurrencyByCode(code) && !history.codes().contains(code))
            throw unknownCurrency(code);
    }
}

bool usesHistory(const ConversionRequest &request, QDate today) {
    return request.day && *request.day != today;
}

} // namespace solvano::cli
