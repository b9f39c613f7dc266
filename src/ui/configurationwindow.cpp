// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/configurationwindow.h"

#include "core/currencies/currency.h"
#include "core/currencies/currencyfinder.h"
#include "core/currencies/language.h"
#include "core/currencies/ratebook.h"
#include "core/settings/currencytip.h"
#include "core/settings/model.h"
#include "core/settings/settingsstore.h"
#include "platform/errorreport.h"
#include "platform/errors.h"
#include "platform/regional.h"
#include "ui/accessiblewindows.h"
#include "ui/controls.h"
#include "ui/handlers.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace solvano::ui {

ConfigurationWindow::ConfigurationWindow(Model &model, SettingsStore &store, QWidget *mainWindow)
    : SecondaryWindow(QRect(62, 227, 271, 208)), model_(model), store_(store),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form2"));
    createControls();
    createConnections();
}

void ConfigurationWindow::createControls() {
    auto button = [this](auto *&member, const char *name, QRect geometry, const char *text) {
        using Control = std::remove_pointer_t<std::remove_reference_t<decltype(member)>>;
        member = place<Control>(this, name, geometry);
        member->setText(QString::fromUtf8(text));
    };

    headingLabel = placeLabel(this, "Label1", {88, 0, 107, 20}, "Configurazione");
    headingLabel->setFont(designFont("MS Sans Serif", 12));
    headingLabel->adjustSize();
    languageCaption = placeLabel(this, "Label2", {8, 32, 38, 13}, "Lingua :");
    primaryCaption = placeLabel(this, "Label3", {8, 88, 75, 13}, "Valuta primaria :");
    secondaryCaption = placeLabel(this, "Label4", {8, 120, 94, 13}, "Valuta secondaria : ");
    notationCaption =
        placeLabel(this, "Label5", {8, 144, 164, 13}, "Separatore decimale con il punto ?");
    // The language buttons sit in a group that spans exactly their design
    // rectangles, so that a screen reader reads them under their caption;
    // each keeps its design position in the window.
    const QRect languageArea(120, 32, 153, 41);
    auto *languages = place<ControlGroup>(this, "LanguageGroup", languageArea);
    auto radio = [&](QRadioButton *&member, const char *name, QRect geometry, const char *text) {
        member = place<QRadioButton>(languages, name, geometry.translated(-languageArea.topLeft()));
        member->setText(QString::fromUtf8(text));
    };
    radio(italianButton, "RadioButton1", {120, 32, 89, 17}, "Italiano");
    radio(englishButton, "RadioButton2", {200, 32, 73, 17}, "Inglese");
    englishButton->setChecked(true);
    radio(frenchButton, "RadioButton3", {120, 56, 89, 17}, "Francese");
    radio(spanishButton, "RadioButton4", {200, 56, 73, 17}, "Spagnolo");
    primaryCombo = place<CurrencyCombo>(this, "ComboBox1", {120, 80, 145, 21});
    secondaryCombo = place<CurrencyCombo>(this, "ComboBox2", {120, 112, 145, 21});
    primaryCombo->setCurrentText(QStringLiteral("Italian Liras"));
    secondaryCombo->setCurrentText(QStringLiteral("Euro"));
    button(cancelButton, "Button1", {112, 176, 73, 25}, "Annulla");
    button(nextButton, "Button2", {192, 176, 73, 25}, "Avanti  >");
    button(advancedButton, "BitBtn1", {8, 176, 73, 25}, "Avanzate...");
    growRightUpTo(advancedButton, 105); // "Advanzadas..." needs 78; Cancel keeps its 7-px gap
    button(dotNotationBox, "CheckBox1", {192, 144, 57, 17}, "Si");

    // A label's buddy is named by the label's current text, so the name
    // follows the language. The check box keeps its own name ("Yes") and is
    // read with its question; the language buttons as a group under theirs.
    primaryCaption->setBuddy(primaryCombo);
    secondaryCaption->setBuddy(secondaryCombo);
    notationCaption->setBuddy(dotNotationBox);
    languageCaption->setBuddy(languages);
    // The title reads "Solvano" in all three secondary windows; the heading
    // tells them apart.
    nameFieldBy(headingLabel, this);

    setTabOrderOf({italianButton, englishButton, frenchButton, spanishButton, primaryCombo,
                   secondaryCombo, cancelButton, nextButton, advancedButton, dotNotationBox});
}

void ConfigurationWindow::createConnections() {
    connectClick(cancelButton, this, [this] { close(); });
    connectClick(nextButton, this, [this] { next(); });
    connectClick(advancedButton, this, [this] { emit advancedRequested(); });
    // The notation counts at once, as the check box's state did for the
    // rates window's Ok; it is saved by Next.
    connect(dotNotationBox, &QCheckBox::toggled, &model_, &Model::setDotNotation);
    connect(&model_, &Model::conversionChanged, this,
            [this] { dotNotationBox->setChecked(model_.conversion().dotNotation); });
    // The tips tell each currency's rate and day in the language in use.
    connect(&model_, &Model::ratesChanged, this, &ConfigurationWindow::showCurrencyTips);
    connect(&model_, &Model::conversionChanged, this, &ConfigurationWindow::showCurrencyTips);
    showCurrencyTips();
}

void ConfigurationWindow::showCurrencyTips() {
    const std::optional<Language> language = languageOfCode(model_.conversion().languageCode);
    const Rates &rates = model_.rates();
    const QChar separator = regionalSettings().decimalSeparator;
    for (CurrencyCombo *combo : {primaryCombo, secondaryCombo})
        combo->setTips([&](const Currency &currency) {
            return currencyTip(currency, rates, separator, language);
        });
}

void ConfigurationWindow::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    guarded([this] { emit closed(); });
}

// Directly below the main window.
void ConfigurationWindow::placeOnShow() {
    const QRect main = outerGeometry(mainWindow_);
    moveOuter(this, QPoint(main.left(), main.top() + main.height()));
}

QRadioButton *ConfigurationWindow::languageButton(Language language) const {
    QRadioButton *const buttons[] = {italianButton, englishButton, frenchButton, spanishButton};
    static_assert(std::size(buttons) == std::size(kLanguages));
    return buttons[static_cast<int>(language)];
}

void ConfigurationWindow::showChosenPair() {
    primaryCombo->setCurrentText(model_.conversion().primary);
    secondaryCombo->setCurrentText(model_.conversion().secondary);
}

// Next: defaults for unreadable rates, the factor and the choice, saved in
// one save that computes the factor from the settings file's rates as they
// are then, with the rates shown and not yet kept (saved with it); only once
// the save has succeeded do they reach the model, so that a factor or a save
// that fails changes nothing the windows show (the box says why). A
// currency that has no rate yet fails it before anything is computed.
void ConfigurationWindow::next() {
    // A code or a name of one currency in any language stands for it, and
    // the combo shows its name.
    for (QComboBox *combo : {primaryCombo, secondaryCombo})
        combo->setCurrentText(currencyNameOfTyped(combo->currentText()));
    Conversion conversion = model_.conversion();
    conversion.primary = primaryCombo->currentText();
    conversion.secondary = secondaryCombo->currentText();
    conversion.dotNotation = dotNotationBox->isChecked();
    for (Language language : kLanguages) {
        if (languageButton(language)->isChecked()) {
            conversion.languageCode = languageCodeOf(language);
            break;
        }
    }
    const ChoiceSave saved = store_.saveConfiguration(conversion, model_.unsavedRates());

    Rates rates = model_.rates();
    if (!(rates.book == saved.book)) {
        rates.book = saved.book;
        if (saved.defaultsPut)
            rates.origin = Rates::Origin::Typed;
        model_.setRates(rates);
    }
    model_.setSavedRates(saved.savedRates);
    conversion.factor = saved.factor;
    conversion.basis = FactorBasis::of(conversion, model_.rates());
    model_.setConversion(conversion);
    emit accepted();
    close();
}

} // namespace solvano::ui
