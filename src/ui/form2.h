// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/language.h"

#include "ui/secondarywindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The configuration window: language, the two currencies and the decimal
// notation. Next turns the choice into the factor and saves it.
class TForm2 : public solvano::ui::SecondaryWindow {
    Q_OBJECT
    Q_DISABLE_COPY(TForm2)
public:
    TForm2();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QRadioButton *RadioButton4 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;

    void FormShow() override;
    void FormClose();
    void Button1Click();
    void Button2Click();
    void BitBtn1Click();

    // RadioButton1..RadioButton4: Italian, English, French, Spanish.
    QRadioButton *languageButton(solvano::Language language) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createConnections();
    void reseedUnreadableRates(bool dotNotation);
};
