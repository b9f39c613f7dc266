// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/currency.h"
#include "core/currencies/downloadedrate.h"
#include "core/currencies/language.h"
#include "core/currencies/sources.h"
#include "core/settings/model.h"
#include "core/settings/settingsrestore.h"
#include "core/settings/settingsstore.h"
#include "platform/errorreport.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "platform/regional.h"
#include "platform/systemvalues.h"
#include "ui/configurationwindow.h"
#include "ui/mainwindow.h"
#include "ui/windows.h"

namespace solvano::ui {
namespace {

// The language code of the system's locale identifier (eight hexadecimal
// digits, "00000410"). The numbers the language table maps (410, 409, 809,
// 403) are kept as they are; otherwise the locale's primary language, its
// low byte, decides, so that Swiss Italian, Canadian English and French, and
// Mexican Spanish speak their language too. Any other language keeps its
// number when it reads as a decimal one (German 407 shows the design's
// captions); anything else starts in English.
int firstRunLanguage(const QString &systemLocale) {
    std::optional<int> decimal;
    try {
        decimal = strToInt(systemLocale);
    } catch (const ConvertError &) {
    }
    if (decimal) {
        int code = *decimal;
        if (code == LanguageCode::Italian || selectLanguage(code))
            return *decimal;
    }
    bool readable = false;
    const uint identifier = systemLocale.toUInt(&readable, 16);
    switch (readable ? identifier & 0xFF : 0) {
    case 0x10:
        return LanguageCode::Italian;
    case 0x09:
        return LanguageCode::English;
    case 0x0C:
        return LanguageCode::French;
    case 0x0A:
        return LanguageCode::Spanish;
    default:
        return decimal.value_or(LanguageCode::English);
    }
}

} // namespace

// Restores the saved settings into the model; on the first run records the
// system's language. Ends by applying the language.
void Windows::loadSettings() {
    model_.setLanguageCode(LanguageCode::English);
    const StoredSettings stored = store_.loadAtStart();
    // A file that cannot be used is reported once; the first run's record of
    // the language would only fail on it a second time.
    if (!stored.problem.isEmpty())
        reportError(stored.problem);

    if (stored.dotNotation)
        model_.setDotNotation(*stored.dotNotation);
    else if (!stored.choice)
        startInSystemNotation(model_, regionalSettings().decimalSeparator);
    if (model_.conversion().dotNotation)
        main_->showZeroAmount(true);

    // The rates are restored with or without a saved configuration: the
    // rates window's Next may have been used before the first configuration
    // Next.
    restoreRates(model_, stored);

    if (stored.choice) {
        restoreChoice(model_, *stored.choice);
        if (!stored.choice->languageCode.isEmpty())
            model_.setLanguageCode(strToInt(stored.choice->languageCode));
        applyLanguage();
    } else {
        model_.setLanguageCode(firstRunLanguage(systemValues().localeId));
        if (stored.problem.isEmpty())
            recordFirstRunLanguage(model_.conversion().languageCode);
    }
    configuration_->showChosenPair();
    applyLanguage();
}

} // namespace solvano::ui
