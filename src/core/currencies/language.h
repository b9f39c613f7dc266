// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// The captions of the main, configuration and rates windows in the four
// languages, and the language codes that select them.
namespace solvano {

enum class Language { Italian, English, French, Spanish };

namespace LanguageCode {
constexpr int Italian = 410;
constexpr int English = 1;
constexpr int French = 2;
constexpr int Spanish = 3;
} // namespace LanguageCode

struct CaptionRow {
    const char *window;                   // "Form1", "Form2" or "Form4"
    const char *control;                  // the control's objectName
    std::array<const char *, 4> captions; // by Language; nullptr leaves the caption as it is
};

const std::vector<CaptionRow> &captionTable();

QString caption(const CaptionRow &row, Language language); // null QString for "unchanged"

constexpr Language kLanguages[] = {Language::Italian, Language::English, Language::French,
                                   Language::Spanish};

// The code that selects the language: 410, 1, 2 or 3.
int languageCodeOf(Language language);

// Normalises the code in place (409 and 809 to 1, 403 to 2) exactly as
// applying a language does, and returns the language it selects, if any.
std::optional<Language> selectLanguage(int &code);
// The language the code selects, the code left as it is.
std::optional<Language> languageOfCode(int code);

// What the main window says about the rates behind its conversion (the
// tooltip and accessible description of its factor and result), as plain
// text. The dates and the reason are shown as given.
struct RateOrigin {
    // FixedRate: both currencies have a fixed euro rate. Unknown: a restored
    // factor that its saved rates do not give. PerCurrency: see currencies.
    enum class Kind { FixedRate, PerCurrency, Unknown };
    // Where the rate of one currency of the pair came from. EcbBehind: the
    // ECB's, but of a day older than its latest publication (a new user's
    // built-in rates, or a refresh to come). OwnRate: a rate the ECB does not
    // publish, beside the ECB's rates: the user's, of a day not known.
    struct CurrencyOrigin {
        // StartValue: the program's own, before any rate was saved.
        enum class Kind { Fixed, Ecb, EcbBehind, Other, OwnRate, NoRate, StartValue };
        QString name;
        Kind kind = Kind::Other;
        QString day;
    };
    Kind kind = Kind::PerCurrency;
    QList<CurrencyOrigin> currencies; // those of the pair other than the euro
    QString failureTime;              // empty unless the last automatic update failed
    QString failureReason;            // the error's own text, in no particular language
    // Empty unless the last document's days could not be kept for past days.
    QString daysFailureTime;
    QString daysFailureReason;
};

// The configuration's Next with a currency whose rate only an ECB document
// brings, before one has: what is missing and how to get it. In English when
// no language is selected.
QString missingRateText(const QString &name, const QString &code, std::optional<Language> language);

// In English when no language is selected, as the design captions are.
QString rateOriginText(const RateOrigin &origin, std::optional<Language> language);

} // namespace solvano
