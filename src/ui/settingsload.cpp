#include "core/language.h"
#include "platform/errorbox.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "platform/registry.h"
#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/globals.h"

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

} // namespace

// Restores the saved settings into the three windows; on the first run
// records the system's language. Ends by applying the language.
void TForm1::loadSettings() {
    languageCode = LanguageCode::English;
    {
        Registry registry;
        registry.setRootKey(RootKey::LocalMachine);
        registry.openKey(kSettingsKey, true);
        if (!registry.loadProblem().isEmpty())
            reportError(registry.loadProblem());

        const QString format = registry.readString(QStringLiteral("format"));
        if (!format.isEmpty()) {
            if (format == QLatin1String("dot")) {
                Form2->CheckBox1->setChecked(true);
                Edit1->setText(QStringLiteral("0.0"));
                Edit2->setText(QStringLiteral("0.0"));
            } else {
                Form2->CheckBox1->setChecked(false);
            }
        }

        if (!registry.readString(QStringLiteral("Valuta1")).isEmpty()) {
            setCaption(Label2, registry.readString(QStringLiteral("Valuta1")));
            setCaption(Label3, registry.readString(QStringLiteral("Valuta2")));
            setCaption(Label5, registry.readString(QStringLiteral("Fattore")));
            if (!registry.readString(QStringLiteral("USD")).isEmpty()) {
                for (int i = 0; i < 6; ++i)
                    Form4->rateField(i)->setText(
                        registry.readString(QLatin1String(kRateValueNames[i])));
            }
            const QString site = registry.readString(QStringLiteral("site"));
            if (!site.isEmpty())
                Form4->Edit7->setText(site);
            const QString date = registry.readString(QStringLiteral("Date"));
            if (!date.isEmpty())
                setCaption(Form4->Label10, date);
            const QString locale = registry.readString(QStringLiteral("Locale"));
            if (!locale.isEmpty())
                languageCode = strToInt(locale);
            applyLanguage();
        } else {
            registry.setRootKey(RootKey::CurrentUser);
            registry.openKey(kInternationalKey, false);
            languageCode = firstRunLanguage(registry.readString(QStringLiteral("Locale")));
            registry.setRootKey(RootKey::LocalMachine);
            registry.openKey(kSettingsKey, true);
            registry.writeString(QStringLiteral("Locale"), QString::number(languageCode));
        }

        registry.setRootKey(RootKey::LocalMachine);
        registry.openKey(kResolutionKey, true);
        screenResolution = registry.readString(QStringLiteral("Resolution"));
    }
    Form2->ComboBox1->setCurrentText(Label2->text());
    Form2->ComboBox2->setCurrentText(Label3->text());
    applyLanguage();
}
