// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/currency.h"
#include "core/currencies/language.h"
#include "core/currencies/ratebook.h"

#include "ui/currencycombo.h"
#include "ui/secondarywindow.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace solvano {
class Model;
class SettingsStore;
} // namespace solvano

namespace solvano::ui {

// The configuration window: language, the two currencies and the decimal
// notation. Next turns the choice into the factor and saves it.
class ConfigurationWindow : public SecondaryWindow {
    Q_OBJECT
    Q_DISABLE_COPY(ConfigurationWindow)
public:
    // Opens below `mainWindow`.
    ConfigurationWindow(Model &model, SettingsStore &store, QWidget *mainWindow);

    QLabel *headingLabel = nullptr;
    QLabel *languageCaption = nullptr;
    QLabel *primaryCaption = nullptr;
    QLabel *secondaryCaption = nullptr;
    QLabel *notationCaption = nullptr;
    QRadioButton *italianButton = nullptr;
    QRadioButton *englishButton = nullptr;
    QRadioButton *frenchButton = nullptr;
    QRadioButton *spanishButton = nullptr;
    CurrencyCombo *primaryCombo = nullptr;
    CurrencyCombo *secondaryCombo = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *nextButton = nullptr;
    QPushButton *advancedButton = nullptr;
    QCheckBox *dotNotationBox = nullptr;

    void placeOnShow() override;
    QRadioButton *languageButton(Language language) const;
    // The pair in use into the combo boxes, after the settings load.
    void showChosenPair();

signals:
    void advancedRequested();
    void closed();   // the rates window closes with it
    void accepted(); // Next saved the choice

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createConnections();
    void next();
    void showCurrencyTips();

    Model &model_;
    SettingsStore &store_;
    QWidget *mainWindow_;
};

} // namespace solvano::ui
