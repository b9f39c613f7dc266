// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/searchanswers.h"

#include "core/currencies/amounttext.h"
#include "core/currencies/currency.h"
#include "core/currencies/decimalmark.h"
#include "core/currencies/isoday.h"
#include "core/pastdays/dayratetext.h"
#include "core/settings/model.h"
#include "platform/numtext.h"

namespace solvano {
namespace {

// Turns a parsed search query into the answers shown for it. searchContext gathers the rates, the
// language and the main window's pair from the settings; searchPairs uses that pair to choose and
// order the conversions; searchAnswer converts one of them, or explains why it can't. An answer's
// id carries the whole pair as text, so searchPairOfId can rebuild it without the query.
constexpr qsizetype kMostAnswers = 3;
const QString kEuro = QStringLiteral("EUR");

// A name the table lacks gives an empty code, which targetsOf skips.
QString codeOfName(const QString &name) {
    const Currency *currency = findCurrency(name);
    return currency ? QString(currency->code) : QString();
}

// The main window's currencies first, the rest in the table's order.
QStringList mainFirst(QStringList codes, const SearchContext &context) {
    // Stable, so both groups keep their order: SEK, NOK, DKK with NOK as the secondary become NOK,
    // SEK, DKK. The primary is not put ahead of the secondary.
    std::stable_partition(codes.begin(), codes.end(), [&context](const QString &code) {
        return code == context.primary || code == context.secondary;
    });
    return codes;
}

// The currencies one currency alone is converted into.
QStringList targetsOf(const QString &from, const SearchContext &context) {
    QStringList targets;
    // The order is the precedence. With USD as primary and GBP as secondary, CHF gives EUR, GBP,
    // USD and the cut below drops USD; EUR gives GBP and USD; GBP gives EUR and USD.
    for (const QString &code : {kEuro, context.secondary, context.primary}) {
        if (!code.isEmpty() && code != from && !targets.contains(code))
            targets << code;
    }
    // The primary only stands in when the euro or the secondary is missing.
    if (targets.size() > 2)
        targets.removeLast();
    return targets;
}

// A result's line holds no more; the window an answer opens says the
// whole reason.
constexpr qsizetype kLongestLine = 80;

QString atMostOneLine(const QString &text) {
    if (text.size() <= kLongestLine)
        return text;
    // 79 characters and the ellipsis make exactly 80.
    return text.first(kLongestLine - 1) + u'…';
}

// By Language. %1: the ISO code.
QString missingRateLine(const QString &code, std::optional<Language> language) {
    constexpr const char *kTexts[] = {
        "Ancora nessun tasso per %1: lo porta l'aggiornamento dalla BCE.",
        "No rate for %1 yet: the update from the ECB brings it.",
        "Pas encore de taux pour %1 : la mise à jour depuis la BCE l'apporte.",
        "Aún no hay tipo para %1: lo trae la actualización desde el BCE.",
    };
    // Stops the build when a language is added without its text. It compares counts only, so the
    // texts must be kept in the order of Language by hand.
    static_assert(std::size(kTexts) == std::size(kLanguages));
    return QString::fromUtf8(kTexts[std::size_t(language.value_or(Language::English))]).arg(code);
}

// The reason as the window says it when it fits a line; else a short one.
// %1: the ISO code, %2: the day.
QString noRateLine(const NoDayRate &why, std::optional<Language> language) {
    // The full reason is built first and measured as it will be shown, since its length varies
    // with the language and the reason.
    const QString whole = noRateText(why, language, DayStyle::People);
    if (whole.size() <= kLongestLine)
        return whole;
    constexpr const char *kTexts[] = {
        "Nessun tasso per %1 il %2: aprire per il motivo.",
        "No rate for %1 on %2: open for why.",
        "Pas de taux pour %1 le %2 : ouvrir pour savoir pourquoi.",
        "No hay tipo para %1 el %2: abrir para ver por qué.",
    };
    static_assert(std::size(kTexts) == std::size(kLanguages));
    return QString::fromUtf8(kTexts[std::size_t(language.value_or(Language::English))])
        .arg(why.code, dayText(why.day, DayStyle::People));
}

} // namespace

SearchContext searchContext(const StoredSettings &stored, QChar decimalSeparator, QDate today) {
    SearchContext context;
    context.rates = todayRates(stored, decimalSeparator);
    context.today = today;
    // Before any choice is saved, the main window shows its first pair.
    const Conversion firstPair;
    // Stored as codes, since the query's currencies are codes too and mainFirst compares them
    // directly.
    context.primary = codeOfName(firstPair.primary);
    context.secondary = codeOfName(firstPair.secondary);
    if (stored.choice) {
        context.primary = codeOfName(stored.choice->primary);
        context.secondary = codeOfName(stored.choice->secondary);
        try {
            // A language code that is no number leaves the language unset, and the lines above
            // then use English.
            context.language = languageOfCode(strToInt(stored.choice->languageCode));
        } catch (const ConvertError &) {
        }
    }
    return context;
}

QList<SearchPair> searchPairs(const SearchQuery &query, const SearchContext &context) {
    QList<SearchPair> pairs;
    // Today's date asked for by name becomes no day at all, so the pair is converted with today's
    // rates instead of the history and its id carries no date.
    const std::optional<QDate> day =
        query.day && *query.day != context.today ? query.day : std::nullopt;
    auto add = [&](const QString &from, const QString &to) {
        // Drops a currency paired with itself, which happens when both sides of a query share a
        // code, and enforces the limit for both ways of building pairs below.
        if (from != to && pairs.size() < kMostAnswers)
            pairs.append({query.amount, from, to, day});
    };
    const QStringList froms = mainFirst(query.from, context);
    if (!query.to.isEmpty()) {
        const QStringList tos = mainFirst(query.to, context);
        // The first currency stays while the second runs through its choices. With A, B on one
        // side and C, D on the other, the limit keeps A to C, A to D and B to C.
        for (const QString &from : froms) {
            for (const QString &to : tos)
                add(from, to);
        }
        return pairs;
    }
    // One currency: into the euro and the main window's secondary; a word
    // several names share: each into the first of them.
    for (const QString &from : froms) {
        const QStringList targets = targetsOf(from, context);
        // With several source currencies only the first target of each is used, so that one of
        // them doesn't take up the few answers. A single source gets all its targets, two at most.
        for (qsizetype i = 0; i < targets.size() && (i == 0 || froms.size() == 1); ++i)
            add(from, targets[i]);
    }
    return pairs;
}

SearchAnswer searchAnswer(const SearchPair &pair, const SearchContext &context,
                          const HistorySnapshot &history) {
    const QChar separator = context.rates.decimalSeparator;
    // For display only: the conversion below takes the pair's own amount, which has a dot.
    const QString amount = withDecimalMark(pair.amount, separator);
    SearchAnswer answer;
    try {
        // A pair with a day reads the history and one without reads the context's rates, so the
        // history matters only for the first.
        const PairConversion conversion =
            pair.day
                ? convertOnDay(pair.amount, pair.from, pair.to, *pair.day, history, context.today)
                : convertToday(pair.amount, pair.from, pair.to, context.rates);
        answer.copyText = withDecimalMark(conversion.result, separator);
        answer.title =
            QStringLiteral("%1 %2 = %3 %4").arg(amount, pair.from, answer.copyText, pair.to);
        answer.description = ratesUsedText(conversion.rates, context.language, DayStyle::People);
        return answer;
    } catch (const NoRateError &error) {
        return unansweredSearch(pair, context, noRateLine(error.why, context.language));
    } catch (const MissingRateError &error) {
        // The error names the currency as the table does, while the line shows its ISO code.
        return unansweredSearch(pair, context,
                                missingRateLine(codeOfName(error.currencyName), context.language));
    } catch (const Error &error) {
        // Comes last, as handlers are tried in order and the two above have wording of their own.
        // The message is cut to one line by unansweredSearch.
        return unansweredSearch(pair, context, error.message());
    }
}

SearchAnswer unansweredSearch(const SearchPair &pair, const SearchContext &context,
                              const QString &why) {
    SearchAnswer answer;
    answer.title =
        QStringLiteral("%1 %2 → %3")
            .arg(withDecimalMark(pair.amount, context.rates.decimalSeparator), pair.from, pair.to);
    answer.description = atMostOneLine(why);
    return answer;
}

// Blanks separate the parts, so the amount must hold none for the id to be read back.
QString searchPairId(const SearchPair &pair) {
    QString id = QStringLiteral("%1 %2 %3").arg(pair.amount, pair.from, pair.to);
    if (pair.day)
        id += u' ' + pair.day->toString(Qt::ISODate);
    return id;
}

std::optional<SearchPair> searchPairOfId(const QString &id) {
    // Checked before splitting, so an overlong id costs no work.
    if (id.size() > 100)
        return std::nullopt;
    const QStringList parts = id.split(u' ');
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    const std::optional<QString> amount = amountWithDot(parts[0]);
    const Currency *from = findCurrencyByCode(parts[1]);
    const Currency *to = findCurrencyByCode(parts[2]);
    // Accepts only the exact spelling searchPairId writes: "100 usd EUR" is refused, not
    // corrected. One pair thus has one id.
    if (!amount || !from || !to || *amount != parts[0] || from->code != parts[1] ||
        to->code != parts[2])
        return std::nullopt;
    SearchPair pair{*amount, parts[1], parts[2], std::nullopt};
    if (parts.size() == 4) {
        pair.day = isoDay(parts[3]);
        // A fourth part that is no day refuses the whole id; ignoring it would answer with today's
        // rates for a day the id meant otherwise.
        if (!pair.day)
            return std::nullopt;
    }
    return pair;
}

} // namespace solvano
