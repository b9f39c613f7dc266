#include "support/forms_fixture.h"

#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class ConfigurationNext : public FormsOnBothSystems {
protected:
    void openConfiguration() {
        start();
        Form1->MainMenu->trigger();
        Form2->BitBtn1->click();
        Form1->Edit1->setText(QStringLiteral("1000"));
    }
    // The notation that matches this system.
    void chooseMatchingNotation() { Form2->CheckBox1->setChecked(sep() == QLatin1Char('.')); }
};

TEST_P(ConfigurationNext, ShowsSavesAndCloses) {
    openConfiguration();
    chooseMatchingNotation();
    Form2->ComboBox1->setCurrentText(QStringLiteral("Italian Liras"));
    Form2->ComboBox2->setCurrentText(QStringLiteral("Euro"));
    Form2->RadioButton3->setChecked(true);
    Form2->Button2->click();

    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(Form1->Label5->text(), local("1936,270000"));
    EXPECT_EQ(stored("Valuta1"), "Italian Liras");
    EXPECT_EQ(stored("Valuta2"), "Euro");
    EXPECT_EQ(stored("Fattore"), local("1936,270000"));
    EXPECT_EQ(stored("format"), sep() == QLatin1Char('.') ? "dot" : "comma");
    EXPECT_EQ(stored("Locale"), "2");
    EXPECT_EQ(Form1->Edit1->text(), "");
    EXPECT_EQ(Form1->Edit2->text(), "");
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form4->isVisible());
    // The rates window is back at the built-in defaults.
    EXPECT_EQ(Form4->Edit1->text(), local("1,171"));
    EXPECT_EQ(Form4->Edit6->text(), local("8,87140"));
    EXPECT_EQ(Form4->Label10->text(), "05.01.1999");
}

TEST_P(ConfigurationNext, UsesTheDefaultsNotTheEditedRates) {
    openConfiguration();
    chooseMatchingNotation();
    Form4->Edit1->setText(local("2,0"));
    Form2->ComboBox1->setCurrentText(QStringLiteral("Euro"));
    Form2->ComboBox2->setCurrentText(QStringLiteral("USA Dollars"));
    Form2->Button2->click();
    EXPECT_EQ(Form1->Label5->text(), local("0,853971"));
}

TEST_P(ConfigurationNext, ANameOutsideTheTableGivesAZeroFactorAndIsSaved) {
    openConfiguration();
    chooseMatchingNotation();
    Form2->ComboBox1->setCurrentText(QStringLiteral("Lira"));
    Form2->Button2->click();
    EXPECT_EQ(Form1->Label5->text(), local("0,000000"));
    EXPECT_EQ(Form1->Label2->text(), "Lira");
    EXPECT_EQ(stored("Valuta1"), "Lira");
}

// The notation that does not match this system: the first default rate does
// not convert. Defaults, language and names are changed; nothing is saved.
TEST_P(ConfigurationNext, TheWrongNotationStopsBeforeTheFactor) {
    openConfiguration();
    Form2->CheckBox1->setChecked(sep() == QLatin1Char(','));
    Form2->ComboBox1->setCurrentText(QStringLiteral("German Marks"));
    Form2->RadioButton4->setChecked(true);
    Form2->Button2->click();

    const QString firstDefault = sep() == QLatin1Char(',') ? "1.171" : "1,171";
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0], "'" + firstDefault + "' is not a valid floating point value");
    EXPECT_EQ(Form1->Label5->text(), sep() == QLatin1Char(',') ? "1936.27" : "1936,27");
    EXPECT_EQ(Form1->Label2->text(), "German Marks");
    EXPECT_EQ(solvano::languageCode, 3);
    EXPECT_EQ(stored("Valuta1"), "");
    EXPECT_EQ(Form1->Edit1->text(), "1000");
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_TRUE(Form4->isVisible());
}

TEST_P(ConfigurationNext, AMissingSettingsKeyFailsOnTheFirstValue) {
    // Never started: the settings load has not created the key.
    Form1->MainMenu->trigger();
    chooseMatchingNotation();
    Form1->Edit1->setText(QStringLiteral("1000"));
    Form2->Button2->click();

    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0], "Failed to set data for 'Valuta1'");
    EXPECT_EQ(Form1->Label5->text(), local("1936,270000"));
    EXPECT_EQ(Form1->Edit1->text(), "1000");
    EXPECT_TRUE(Form2->isVisible());
}

TEST_P(ConfigurationNext, CancelKeepsTheChoiceForTheNextShowing) {
    openConfiguration();
    Form2->RadioButton1->setChecked(true);
    Form2->ComboBox2->setCurrentText(QStringLiteral("UK Pounds"));
    Form2->Button1->click();
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_EQ(Form1->Label3->text(), "Euro");
    Form1->MainMenu->trigger();
    EXPECT_EQ(Form2->ComboBox2->currentText(), "UK Pounds");
}

TEST_P(ConfigurationNext, OpensBelowTheMainWindowWithTheRatesWindowBeside) {
    openConfiguration();
    const QRect main = Form1->frameGeometry();
    EXPECT_EQ(Form2->frameGeometry().topLeft(), QPoint(main.left(), main.bottom() + 1));
    const QRect configuration = Form2->frameGeometry();
    EXPECT_EQ(Form4->frameGeometry().topLeft(),
              QPoint(configuration.right() + 1, configuration.top()));

    // Already open: brought to the front where it is.
    Form4->move(10, 10);
    Form2->BitBtn1->click();
    EXPECT_EQ(Form4->frameGeometry().topLeft(), QPoint(10, 10));
}

INSTANTIATE_TEST_SUITE_P(Systems, ConfigurationNext,
                         ::testing::Values(QLatin1Char(','), QLatin1Char('.')));

} // namespace
