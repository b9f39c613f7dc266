// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form2.h"

#include "core/currency.h"
#include "core/language.h"
#include "platform/errorreport.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "platform/regional.h"
#include "platform/registry.h"
#include "ui/accessiblewindows.h"
#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/globals.h"
#include "ui/handlers.h"
#include "ui/ratefields.h"
#include "ui/secondarywindow.h"
#include "ui/settingsnames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace solvano;
using namespace solvano::ui;

TForm2::TForm2() : SecondaryWindow(QRect(62, 227, 271, 208)) {
    setObjectName(QStringLiteral("Form2"));
    createControls();
    createConnections();
}

void TForm2::createControls() {
    auto button = [this](auto *&member, const char *name, QRect geometry, const char *text) {
        using Control = std::remove_pointer_t<std::remove_reference_t<decltype(member)>>;
        member = place<Control>(this, name, geometry);
        member->setText(QString::fromUtf8(text));
    };

    Label1 = placeLabel(this, "Label1", {88, 0, 107, 20}, "Configurazione");
    Label1->setFont(designFont("MS Sans Serif", 12));
    Label1->adjustSize();
    Label2 = placeLabel(this, "Label2", {8, 32, 38, 13}, "Lingua :");
    Label3 = placeLabel(this, "Label3", {8, 88, 75, 13}, "Valuta primaria :");
    Label4 = placeLabel(this, "Label4", {8, 120, 94, 13}, "Valuta secondaria : ");
    Label5 = placeLabel(this, "Label5", {8, 144, 164, 13}, "Separatore decimale con il punto ?");
    // The language buttons sit in a group that spans exactly their design
    // rectangles, so that a screen reader reads them under Label2; each keeps
    // its design position in the window.
    const QRect languageArea(120, 32, 153, 41);
    auto *languages = place<ControlGroup>(this, "LanguageGroup", languageArea);
    auto radio = [&](QRadioButton *&member, const char *name, QRect geometry, const char *text) {
        member = place<QRadioButton>(languages, name, geometry.translated(-languageArea.topLeft()));
        member->setText(QString::fromUtf8(text));
    };
    radio(RadioButton1, "RadioButton1", {120, 32, 89, 17}, "Italiano");
    radio(RadioButton2, "RadioButton2", {200, 32, 73, 17}, "Inglese");
    RadioButton2->setChecked(true);
    radio(RadioButton3, "RadioButton3", {120, 56, 89, 17}, "Francese");
    radio(RadioButton4, "RadioButton4", {200, 56, 73, 17}, "Spagnolo");
    ComboBox1 = place<QComboBox>(this, "ComboBox1", {120, 80, 145, 21});
    ComboBox2 = place<QComboBox>(this, "ComboBox2", {120, 112, 145, 21});
    for (QComboBox *combo : {ComboBox1, ComboBox2}) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(currencyNames());
    }
    ComboBox1->setCurrentText(QStringLiteral("Italian Liras"));
    ComboBox2->setCurrentText(QStringLiteral("Euro"));
    button(Button1, "Button1", {112, 176, 73, 25}, "Annulla");
    button(Button2, "Button2", {192, 176, 73, 25}, "Avanti  >");
    button(BitBtn1, "BitBtn1", {8, 176, 73, 25}, "Avanzate...");
    growRightUpTo(BitBtn1, 105); // "Advanzadas..." needs 78; Button1 keeps its 7-px gap
    button(CheckBox1, "CheckBox1", {192, 144, 57, 17}, "Si");

    QWidget *tabOrder[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4, ComboBox1,
                           ComboBox2,    Button1,      Button2,      BitBtn1,      CheckBox1};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TForm2::createConnections() {
    connectClick(Button1, this, &TForm2::Button1Click);
    connectClick(Button2, this, &TForm2::Button2Click);
    connectClick(BitBtn1, this, &TForm2::BitBtn1Click);
}

void TForm2::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    runHandler(this, &TForm2::FormClose);
}

// Directly below the main window.
void TForm2::FormShow() {
    const QRect main = outerGeometry(Form1);
    moveOuter(this, QPoint(main.left(), main.top() + main.height()));
}

void TForm2::FormClose() {
    Form4->close();
}

QRadioButton *TForm2::languageButton(Language language) const {
    QRadioButton *const buttons[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    static_assert(std::size(buttons) == std::size(kLanguages));
    return buttons[static_cast<int>(language)];
}

void TForm2::Button1Click() {
    close();
}

void TForm2::BitBtn1Click() {
    showWindow(Form4);
}

// Only a rate this system cannot read gets its default: typed, downloaded
// and restored rates reach the factor. The address, the date and the main
// window's factor keep their texts.
void TForm2::reseedUnreadableRates(bool dotNotation) {
    const QChar separator = regionalSettings().decimalSeparator;
    for (int i = 0; i < kRateFieldCount; ++i) {
        QLineEdit *field = Form4->rateField(i);
        if (convertsToFloat(field->text(), separator))
            continue;
        const RateFieldRow &rate = kRateFields[i];
        field->setText(QLatin1String(dotNotation ? rate.dotDefault : rate.commaDefault));
    }
}

// Next: defaults for unreadable rates, the factor into the main window, the
// choice into the settings in one save; then both windows close. The factor
// is computed before anything else changes: when it fails, the language,
// the main window's pair and factor and the settings stay as they were.
void TForm2::Button2Click() {
    reseedUnreadableRates(CheckBox1->isChecked());
    const QString factor =
        conversionFactorText(ComboBox1->currentText(), ComboBox2->currentText(), Form4->rateTexts(),
                             regionalSettings().decimalSeparator);

    for (Language language : kLanguages) {
        if (languageButton(language)->isChecked()) {
            languageCode = languageCodeOf(language);
            break;
        }
    }

    setCaption(Form1->Label2, ComboBox1->currentText());
    setCaption(Form1->Label3, ComboBox2->currentText());
    setCaption(Form1->Label5, factor);

    {
        Registry registry;
        registry.setRootKey(RootKey::LocalMachine);
        // Opened without creating it: a missing key fails the save.
        registry.openKey(settings::kSetupKey, false);
        registry.writeStrings({
            {settings::kPrimaryCurrency, ComboBox1->currentText()},
            {settings::kSecondaryCurrency, ComboBox2->currentText()},
            {settings::kFactor, Form1->Label5->text()},
            {settings::kNotation,
             CheckBox1->isChecked() ? settings::kDotNotation : settings::kCommaNotation},
            {settings::kLanguage, QString::number(languageCode)},
        });
    }

    Form1->Edit1->setText(QString());
    Form1->Edit2->setText(QString());
    Form4->close();
    close();
}
