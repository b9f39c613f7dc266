// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/currencytip.h"
#include "core/currencies/decimalmark.h"

#include <iterator>

namespace solvano {
namespace {

// Builds the hover text for one currency by picking the note words of the language, choosing the
// rate text, and joining both to the ISO code in codeWith. A fixed currency takes its rate from
// its own row and never reads the book. A floating one takes the shown text and day from the book.
struct TipWords {
    const char *fixed;
    const char *noRate;
};

// By Language; UTF-8.
constexpr TipWords kTipWords[] = {
    {"fisso", "ancora nessun tasso"},
    {"fixed", "no rate yet"},
    {"fixe", "pas encore de taux"},
    {"fijo", "todavía sin tipo"},
};
// The table is indexed by the Language value, so a language without its row stops the build here.
static_assert(std::size(kTipWords) == std::size(kLanguages));

const TipWords &wordsFor(std::optional<Language> language) {
    return kTipWords[static_cast<int>(language.value_or(Language::English))];
}

// The caller gives a note whenever `rate` is empty; with both empty the text would end in "()". An
// empty note, as for a rate whose day is empty, drops the brackets.
QString codeWith(const Currency &currency, const QString &rate, const QString &note) {
    const QString code(currency.code);
    const QString inBrackets = QLatin1Char('(') + note + QLatin1Char(')');
    if (rate.isEmpty())
        return code + QLatin1Char(' ') + inBrackets;
    if (note.isEmpty())
        return code + QLatin1Char(' ') + rate;
    return code + QLatin1Char(' ') + rate + QLatin1Char(' ') + inBrackets;
}

} // namespace

QString currencyTip(const Currency &currency, const Rates &rates, QChar decimalSeparator,
                    std::optional<Language> language) {
    const TipWords &words = wordsFor(language);
    const QString noRate = QString::fromUtf8(words.noRate);
    if (currency.rate == Currency::Rate::Fixed)
        return codeWith(currency, withDecimalMark(QString(currency.fixedText), decimalSeparator),
                        QString::fromUtf8(words.fixed));
    // As the rates window shows it: typed or downloaded, not yet checked.
    const QString code(currency.code);
    const QString text = rates.book.shownText(code, decimalSeparator);
    if (text.isEmpty())
        return codeWith(currency, QString(), noRate);
    return codeWith(currency, text, rates.book.shownDay(code));
}

} // namespace solvano
