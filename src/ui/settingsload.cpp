// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settingsload.h"
#include "core/currency.h"
#include "core/downloadedrate.h"
#include "core/language.h"
#include "core/model.h"
#include "core/settingsstore.h"
#include "core/sources.h"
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

// A restored factor is known to come from the restored rates only when they
// give the same text.
FactorBasis restoredBasis(const Conversion &conversion, const Rates &rates) {
    if (!hasFloatingRate(conversion.primary) && !hasFloatingRate(conversion.secondary))
        return {};
    FactorBasis unknown;
    unknown.kind = FactorBasis::Kind::Unknown;
    try {
        const QString factor =
            conversionFactorText(conversion.primary, conversion.secondary, rates.texts, rates.ecb,
                                 regionalSettings().decimalSeparator, RatesRead::PairOnly);
        return factor == conversion.factor ? FactorBasis::fromRates(rates) : unknown;
    } catch (const Error &) {
        return unknown;
    }
}

} // namespace

// The design-time address is a teletext page that no longer exists: where no
// address was saved, the ECB's takes its place, so a new user gets current
// rates instead of those of 1999.
void restoreRates(Model &model, const StoredSettings &stored) {
    Rates rates;
    if (stored.rates) {
        rates.texts = *stored.rates;
        // A number no currency can have counts as unreadable, so that the
        // configuration's Next puts its default in its place.
        for (QString &text : rates.texts) {
            const RateVerdict verdict = judgeRate(text, regionalSettings().decimalSeparator);
            if (verdict == RateVerdict::NotPositive || verdict == RateVerdict::OutOfRange)
                text.clear();
        }
    }
    rates.address = stored.address.value_or(rateSources().ecb);
    if (stored.day)
        rates.day = *stored.day;
    rates.ecb = stored.ecbRates;
    rates.origin = Rates::Origin::Restored;
    model.setRates(rates);
    model.setSavedRateTexts(stored.rates);
    model.setSavedEcbRates(stored.ecbRates);
    model.setSavedAddressAndDay(rates.address, rates.day);
}

void restoreChoice(Model &model, const StoredSettings::Choice &choice) {
    Conversion conversion = model.conversion();
    conversion.primary = choice.primary;
    conversion.secondary = choice.secondary;
    conversion.factor = choice.factor;
    conversion.basis = restoredBasis(conversion, model.rates());
    model.setConversion(conversion);
}

// Restores the saved settings into the model; on the first run records the
// system's language. Ends by applying the language.
void Windows::loadSettings() {
    model_.setLanguageCode(LanguageCode::English);
    const StoredSettings stored = store_.load();
    // A file that cannot be used is reported once; the first run's record of
    // the language would only fail on it a second time.
    if (!stored.problem.isEmpty())
        reportError(stored.problem);

    if (stored.dotNotation) {
        model_.setDotNotation(*stored.dotNotation);
        if (*stored.dotNotation)
            main_->showZeroAmount(true);
    }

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
