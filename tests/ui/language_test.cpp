// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "core/language.h"
#include "ui/applylanguage.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/globals.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

class Language : public FormsTest {
protected:
    void chooseLanguage(QRadioButton *button) {
        Form1->MainMenu->trigger();
        processEvents();
        button->setChecked(true);
        Form2->Button2->click();
        processEvents();
    }
};

// The main window takes the focus back when the configuration closes, and
// applies the new language then.
TEST_F(Language, NextSwitchesTheWholeInterface) {
    start();
    chooseLanguage(Form2->RadioButton3);
    EXPECT_EQ(Form1->Label4->text(), "Facteur de change");
    EXPECT_EQ(Form1->MainMenu->text(), QString::fromUtf8("&Configuraçion"));
    EXPECT_EQ(Form1->AOT->text(), "&Toujours en avant ");
    EXPECT_EQ(Form2->Button2->text(), "Avant  >");
    EXPECT_EQ(Form4->Label9->text(), "Derniere mise a jour:");
    EXPECT_EQ(Form1->windowTitle(), "Solvano  (International Edition)");
    EXPECT_EQ(Form4->Button1->text(), "Ok");
}

TEST_F(Language, FrenchAfterItalianLeavesItalianPairNames) {
    start(); // first run on an Italian system
    ASSERT_EQ(Form4->Label2->text(), "Euro - Sterlina");
    chooseLanguage(Form2->RadioButton3);
    EXPECT_EQ(Form4->Label1->text(), "Euro - Dollar");
    EXPECT_EQ(Form4->Label2->text(), "Euro - Sterlina");
    EXPECT_EQ(Form4->Label6->text(), "Euro - Corona Norvegese");
}

TEST_F(Language, ReapplyingUndoesAChoiceNotConfirmedWithNext) {
    start();
    Form1->MainMenu->trigger();
    processEvents();
    Form2->RadioButton4->setChecked(true);
    Form2->Button1->click();
    processEvents();
    EXPECT_EQ(solvano::languageCode, 410);
    EXPECT_EQ(Form1->Label4->text(), "Fattore di cambio");
    EXPECT_TRUE(Form2->RadioButton1->isChecked());
}

// A misspelt window or control name in the caption table would leave that
// caption unchanged in every language without a word.
TEST_F(Language, EveryRowOfTheCaptionTableNamesAControl) {
    for (const solvano::CaptionRow &row : solvano::captionTable())
        EXPECT_NE(solvano::ui::captionTarget(row), nullptr) << row.window << '.' << row.control;
}

TEST_F(Language, UnknownWindowsAndControlsNameNothing) {
    using solvano::CaptionRow;
    using solvano::ui::captionTarget;
    EXPECT_NE(captionTarget(CaptionRow{"Form4", "Label1", {}}), nullptr);
    EXPECT_EQ(captionTarget(CaptionRow{"Form5", "Label1", {}}), nullptr);
    EXPECT_EQ(captionTarget(CaptionRow{"Form3", "Label1", {}}), nullptr);
    EXPECT_EQ(captionTarget(CaptionRow{"Form1", "Label99", {}}), nullptr);
}

} // namespace
