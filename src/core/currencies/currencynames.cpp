// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/currencynames.h"

#include <unicode/ucurr.h>

#include <QHash>
#include <array>

namespace solvano {
namespace {

// ICU's locale of each Language.
constexpr std::array<const char *, 4> kLocales{"it", "en", "fr", "es"};
// Guards the count, not the order: names are stored by position in kLocales and read by the value
// of Language, so both must list the languages alike.
static_assert(kLocales.size() == std::size(kLanguages));

struct IsoCode {
    explicit IsoCode(const Currency &currency) {
        for (qsizetype i = 0; i < 3; ++i)
            text[i] = UChar(currency.code[i].unicode());
    }
    // Zeroed before the constructor's body fills the first three, so the fourth ends the string as
    // ICU expects: S, E, K, 0.
    std::array<UChar, 4> text{};
};

QString fromIcu(const UChar *text, int32_t length, UErrorCode status) {
    // A warning, such as a name taken from a fallback locale, is no failure and passes. A failure
    // gives an empty string, which addName leaves out.
    if (U_FAILURE(status) || !text)
        return {};
    return QString(reinterpret_cast<const QChar *>(text), length);
}

QString icuName(const Currency &currency, const char *locale, UCurrNameStyle style) {
    const IsoCode code(currency);
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    int32_t length = 0;
    const UChar *name =
        ucurr_getName(code.text.data(), locale, style, &isChoiceFormat, &length, &status);
    return fromIcu(name, length, status);
}

QString icuPlural(const Currency &currency, const char *locale, const char *form) {
    const IsoCode code(currency);
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    int32_t length = 0;
    const UChar *name =
        ucurr_getPluralName(code.text.data(), locale, &isChoiceFormat, form, &length, &status);
    return fromIcu(name, length, status);
}

// ICU answers with the code itself for a name it does not hold.
void addName(QStringList &names, const QString &name, const Currency &currency) {
    if (!name.isEmpty() && name != currency.code && !names.contains(name))
        names << name;
}

struct IcuNames {
    QStringList all;
    QStringList symbols;
    std::array<QString, 4> shown; // by Language
};

IcuNames icuNamesOf(const Currency &currency) {
    IcuNames names;
    // The table's own name goes in first, so an equal one from ICU is the duplicate that is
    // dropped.
    addName(names.all, QString(currency.name), currency);
    for (std::size_t i = 0; i < kLocales.size(); ++i) {
        const char *locale = kLocales[i];
        addName(names.all, icuName(currency, locale, UCURR_LONG_NAME), currency);
        // For a form the language lacks, ICU falls back to another, and addName drops the repeat.
        for (const char *form : {"one", "other", "many"})
            addName(names.all, icuPlural(currency, locale, form), currency);
        for (UCurrNameStyle style : {UCURR_SYMBOL_NAME, UCURR_NARROW_SYMBOL_NAME}) {
            // A lone letter ("F", "R") is a word being typed far more often.
            const QString symbol = icuName(currency, locale, style);
            // "$" is kept as no letter and "kr" as longer than one character; a lone "F" is left
            // out.
            if (symbol.size() != 1 || !symbol.front().isLetter())
                addName(names.symbols, symbol, currency);
        }
        QString shown = icuPlural(currency, locale, "other");
        // The code as the answer means that ICU holds no name, so the table's name stands in. This
        // also leaves a character for the capital below to replace.
        if (shown.isEmpty() || shown == currency.code)
            shown = QString(currency.name);
        shown[0] = shown[0].toUpper();
        names.shown[i] = shown;
    }
    return names;
}

const IcuNames &namesOf(const Currency &currency) {
    // Filled for the whole table at the first call, and never changed, so the references handed
    // out stay valid.
    static const QHash<const Currency *, IcuNames> table = [] {
        QHash<const Currency *, IcuNames> names;
        for (const Currency &each : currencies())
            names.insert(&each, icuNamesOf(each));
        return names;
    }();
    // The key is the address, so the argument must be an element of currencies(): a copy with
    // equal contents has no entry to dereference.
    return *table.constFind(&currency);
}

} // namespace

QString shownCurrencyName(const Currency &currency, std::optional<Language> language) {
    // The first seventeen read the same in every language; `shown` is filled for them too but not
    // used here.
    if (currency.group == Currency::Group::FirstSeventeen)
        return QString(currency.name);
    return namesOf(currency).shown[std::size_t(language.value_or(Language::English))];
}

QString shownCurrencyName(const QString &name, std::optional<Language> language) {
    const Currency *currency = findCurrency(name);
    return currency ? shownCurrencyName(*currency, language) : name;
}

const QStringList &currencyNamesOf(const Currency &currency) {
    return namesOf(currency).all;
}

const QStringList &currencySymbolsOf(const Currency &currency) {
    return namesOf(currency).symbols;
}

} // namespace solvano
