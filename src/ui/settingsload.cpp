// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/language.h"
#include "core/sources.h"
#include "platform/errorreport.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "platform/registry.h"
#include "platform/systemkeys.h"
#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/globals.h"
#include "ui/ratefields.h"
#include "ui/settingsnames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace solvano;
using ui::setCaption;

namespace {

// The system's locale number, e.g. 410 from "00000410". A locale whose
// identifier is not a decimal number (French 0000040C, the C locale) or none
// at all starts in English instead of failing at every start.
int firstRunLanguage(const QString &systemLocale) {
    try {
        return strToInt(systemLocale);
    } catch (const ConvertError &) {
        return LanguageCode::English;
    }
}

// The six rates (only when "USD" is saved), the address and the date. The
// rates window's design-time address is a teletext page that no longer
// exists: where no address was saved, the ECB's takes its place, so a new
// user gets current rates instead of those of 1999.
void restoreRatesWindow(const Registry &registry) {
    using namespace settings;
    if (!registry.readString(kDollarRate).isEmpty()) {
        for (int i = 0; i < ui::kRateFieldCount; ++i)
            Form4->rateField(i)->setText(registry.readString(ui::kRateFields[i].settingsValue));
    }
    const QString site = registry.readString(kSourceAddress);
    if (!site.isEmpty())
        Form4->Edit7->setText(site);
    else if (Form4->Edit7->text() == rateSources().teletextAddress())
        Form4->Edit7->setText(rateSources().ecb);
    // A long address shows its host, not its end.
    Form4->Edit7->setCursorPosition(0);
    const QString date = registry.readString(kUpdateDate);
    if (!date.isEmpty())
        setCaption(Form4->Label10, date);
}

} // namespace

// Restores the saved settings into the three windows; on the first run
// records the system's language. Ends by applying the language.
void TForm1::loadSettings() {
    using namespace settings;
    languageCode = LanguageCode::English;
    {
        Registry registry;
        registry.setRootKey(RootKey::LocalMachine);
        registry.openKey(kSetupKey, true);
        // A file that cannot be used is reported once; the first run's
        // record of the language would only fail on it a second time.
        const bool fileUsable = registry.loadProblem().isEmpty();
        if (!fileUsable)
            reportError(registry.loadProblem());

        const QString format = registry.readString(kNotation);
        if (!format.isEmpty()) {
            if (format == kDotNotation) {
                Form2->CheckBox1->setChecked(true);
                Edit1->setText(QStringLiteral("0.0"));
                Edit2->setText(QStringLiteral("0.0"));
            } else {
                Form2->CheckBox1->setChecked(false);
            }
        }

        // The rates window's values are restored with or without a saved
        // configuration: its Next may have been used before the first
        // configuration Next.
        restoreRatesWindow(registry);

        if (!registry.readString(kPrimaryCurrency).isEmpty()) {
            setCaption(Label2, registry.readString(kPrimaryCurrency));
            setCaption(Label3, registry.readString(kSecondaryCurrency));
            setCaption(Label5, registry.readString(kFactor));
            const QString locale = registry.readString(kLanguage);
            if (!locale.isEmpty())
                languageCode = strToInt(locale);
            applyLanguage();
        } else {
            registry.setRootKey(RootKey::CurrentUser);
            registry.openKey(systemkeys::kInternationalKey, false);
            languageCode = firstRunLanguage(registry.readString(systemkeys::kLocaleValue));
            registry.setRootKey(RootKey::LocalMachine);
            registry.openKey(kSetupKey, true);
            if (fileUsable)
                registry.writeString(kLanguage, QString::number(languageCode));
        }

        registry.setRootKey(RootKey::LocalMachine);
        registry.openKey(systemkeys::kResolutionKey, true);
        screenResolution = registry.readString(systemkeys::kResolutionValue);
    }
    Form2->ComboBox1->setCurrentText(Label2->text());
    Form2->ComboBox2->setCurrentText(Label3->text());
    applyLanguage();
}
