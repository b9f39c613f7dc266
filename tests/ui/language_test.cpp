// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "core/currencies/language.h"
#include "ui/configurationwindow.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Switches the language through the windows and reads the captions that result. A test calls
// start() first; chooseLanguage() then opens the configuration, checks a button and presses Next,
// while the unconfirmed choice ends with Cancel instead. The last two tests switch nothing and
// query windows->captionTarget() directly, with the table's rows and with made-up ones.
class Language : public FormsTest {
protected:
    void chooseLanguage(QRadioButton *button) {
        mainWindow->configureAction->trigger();
        processEvents();
        button->setChecked(true);
        configWindow->nextButton->click();
        // The main window applies the language when it gets the focus back, so queued events must
        // run before a test reads a caption.
        processEvents();
    }
};

// The main window takes the focus back when the configuration closes, and
// applies the new language then.
TEST_F(Language, NextSwitchesTheWholeInterface) {
    start();
    chooseLanguage(configWindow->frenchButton);
    EXPECT_EQ(mainWindow->factorCaption->text(), "Facteur de change");
    EXPECT_EQ(mainWindow->configureAction->text(), QString::fromUtf8("&Configuraçion"));
    EXPECT_EQ(mainWindow->stayOnTopAction->text(), "&Toujours en avant ");
    EXPECT_EQ(configWindow->nextButton->text(), "Avant  >");
    EXPECT_EQ(ratesWindow->dateCaption->text(), "Derniere mise a jour:");
    EXPECT_EQ(mainWindow->windowTitle(), "Solvano  (International Edition)");
    EXPECT_EQ(ratesWindow->okButton->text(), "Ok");
}

TEST_F(Language, FrenchAfterItalianLeavesItalianPairNames) {
    start(); // first run on an Italian system
    // Pins the Italian text before the switch; otherwise finding it afterwards would not show that
    // French left it alone.
    ASSERT_EQ(ratesWindow->rateLabels[1]->text(), "Euro - Sterlina");
    chooseLanguage(configWindow->frenchButton);
    EXPECT_EQ(ratesWindow->rateLabels[0]->text(), "Euro - Dollar");
    EXPECT_EQ(ratesWindow->rateLabels[1]->text(), "Euro - Sterlina");
    EXPECT_EQ(ratesWindow->rateLabels[5]->text(), "Euro - Corona Norvegese");
}

TEST_F(Language, ReapplyingUndoesAChoiceNotConfirmedWithNext) {
    start();
    mainWindow->configureAction->trigger();
    processEvents();
    configWindow->spanishButton->setChecked(true);
    configWindow->cancelButton->click();
    processEvents();
    // Checking a button alone must not reach the model: the code is still 410, Italian, and the
    // check mark goes back to match it.
    EXPECT_EQ(model->conversion().languageCode, 410);
    EXPECT_EQ(mainWindow->factorCaption->text(), "Fattore di cambio");
    EXPECT_TRUE(configWindow->italianButton->isChecked());
}

// A misspelt window or control name in the caption table would leave that
// caption unchanged in every language without a word.
TEST_F(Language, EveryRowOfTheCaptionTableNamesAControl) {
    for (const solvano::CaptionRow &row : solvano::captionTable())
        EXPECT_NE(windows->captionTarget(row), nullptr) << row.window << '.' << row.control;
}

TEST_F(Language, UnknownWindowsAndControlsNameNothing) {
    using solvano::CaptionRow;
    // Form4 does have a Label1, so the nulls for that control name in the next two lines depend on
    // the window given.
    EXPECT_NE(windows->captionTarget(CaptionRow{"Form4", "Label1", {}}), nullptr);
    EXPECT_EQ(windows->captionTarget(CaptionRow{"Form5", "Label1", {}}), nullptr);
    EXPECT_EQ(windows->captionTarget(CaptionRow{"Form3", "Label1", {}}), nullptr);
    EXPECT_EQ(windows->captionTarget(CaptionRow{"Form1", "Label99", {}}), nullptr);
}

} // namespace
