// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/qt_printers.h"

#include "core/settings/currencytip.h"

#include <gtest/gtest.h>

using namespace solvano;

namespace {

const Currency &currency(const char *code) {
    const Currency *found = findCurrencyByCode(QString::fromLatin1(code));
    if (!found)
        throw std::runtime_error(code);
    return *found;
}

TEST(CurrencyTip, CodeRateAndDayInEachLanguage) {
    Rates rates; // the design-time rates of 05.01.1999
    rates.book.setOtherRate(QStringLiteral("SEK"), QStringLiteral("10.9455"), QDate(2026, 12, 15));
    rates.book.setOtherRate(QStringLiteral("HUF"), QStringLiteral("410.05"), QDate());
    struct Case {
        const char *code;
        QChar separator;
        std::optional<Language> language;
        const char *tip; // UTF-8
    };
    const QChar comma(QLatin1Char(',')), dot(QLatin1Char('.'));
    const Case cases[] = {
        // An ECB rate is kept with a dot and shown with the system's separator.
        {"SEK", comma, Language::English, "SEK 10,9455 (15.12.2026)"},
        {"SEK", dot, Language::Italian, "SEK 10.9455 (15.12.2026)"},
        {"HUF", comma, Language::English, "HUF 410,05"}, // a day not known is left out
        // A field's rate is shown as the model holds it, with the rates' day.
        {"USD", comma, Language::English, "USD 1,16675 (05.01.1999)"},
        {"JPY", dot, Language::French, "JPY 132,800 (05.01.1999)"}, // never rewritten
        {"GRD", comma, Language::English, "GRD 340,750 (fixed)"},
        {"GRD", dot, Language::English, "GRD 340.750 (fixed)"},
        {"EUR", comma, Language::Italian, "EUR 1 (fisso)"},
        {"ITL", comma, Language::French, "ITL 1936,27 (fixe)"},
        {"ATS", comma, Language::Spanish, "ATS 13,7603 (fijo)"},
        {"ATS", comma, std::nullopt, "ATS 13,7603 (fixed)"},
        {"PLN", comma, Language::English, "PLN (no rate yet)"},
        {"PLN", comma, Language::Italian, "PLN (ancora nessun tasso)"},
        {"PLN", comma, Language::French, "PLN (pas encore de taux)"},
        {"PLN", comma, Language::Spanish, "PLN (todavía sin tipo)"},
        {"PLN", comma, std::nullopt, "PLN (no rate yet)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.tip);
        EXPECT_EQ(currencyTip(currency(c.code), rates, c.separator, c.language),
                  QString::fromUtf8(c.tip));
    }
}

// A rate field the user emptied has no rate to show; one typed is shown as
// typed, not yet checked.
TEST(CurrencyTip, AFieldShowsItsTextAsTyped) {
    Rates rates;
    rates.book.setFieldText("GBP", QString());
    rates.book.setFieldText("CHF", QStringLiteral("abc"));
    rates.book.setFieldsDay(QStringLiteral("16.12.2026"));
    EXPECT_EQ(currencyTip(currency("GBP"), rates, QLatin1Char(','), Language::English),
              "GBP (no rate yet)");
    EXPECT_EQ(currencyTip(currency("CHF"), rates, QLatin1Char(','), Language::English),
              "CHF abc (16.12.2026)");
}

} // namespace
