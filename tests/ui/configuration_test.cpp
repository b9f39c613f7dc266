// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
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
    static void nextWith(const QString &primary, const QString &secondary) {
        Form2->ComboBox1->setCurrentText(primary);
        Form2->ComboBox2->setCurrentText(secondary);
        Form2->Button2->click();
    }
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
}

// A rate typed into the rates window counts at once, without its Next.
TEST_P(ConfigurationNext, UsesTheRateTheRatesWindowShows) {
    openConfiguration();
    chooseMatchingNotation();
    Form4->Edit1->setText(local("1,25"));
    nextWith("Euro", "USA Dollars");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(Form1->Label5->text(), local("0,800000"));
    EXPECT_EQ(Form4->Edit1->text(), local("1,25"));
}

// Only rates this system cannot read get a default, from the column the dot
// notation picks; the address and the date are never touched.
TEST_P(ConfigurationNext, ReplacesOnlyTheRatesThatDoNotConvert) {
    openConfiguration();
    chooseMatchingNotation();
    const QStringList others = {local("0,71"), "133", local("2100,5"), local("1,5"), "9"};
    Form4->Edit1->setText(QStringLiteral("abc"));
    for (int i = 1; i < 6; ++i)
        Form4->rateField(i)->setText(others[i - 1]);
    Form4->Edit7->setText(QStringLiteral("http://127.0.0.1:9/typed.xml"));
    nextWith("USA Dollars", "UK Pounds");

    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(Form4->Edit1->text(), local("1,171"));
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(Form4->rateField(i)->text(), others[i - 1]);
    EXPECT_EQ(Form4->Edit7->text(), "http://127.0.0.1:9/typed.xml");
    EXPECT_EQ(Form4->Label10->text(), "05.01.1999");
    EXPECT_EQ(Form1->Label5->text(), local("1,649296")); // 1,171 / 0,71
}

// The design-time rates are written with commas: a comma system reads them
// all, a dot system with dot notation gets all six dotted defaults.
TEST_P(ConfigurationNext, DesignTimeRatesOnEitherSystem) {
    openConfiguration();
    chooseMatchingNotation();
    nextWith("Euro", "USA Dollars");

    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    QStringList rates;
    for (int i = 0; i < 6; ++i)
        rates << Form4->rateField(i)->text();
    if (sep() == QLatin1Char(',')) {
        EXPECT_EQ(rates,
                  QStringList({"1,16675", "0,705455", "132,800", "2000,00", "1,60778", "8,87140"}));
        EXPECT_EQ(Form1->Label5->text(), "0,857082");
    } else {
        EXPECT_EQ(rates, QStringList({"1.171", "0.70", "132", "2000", "1.60", "8.87140"}));
        EXPECT_EQ(Form1->Label5->text(), "0.853971");
    }
}

// Rates that convert but break the factor are not repaired: the factor's
// own error ends Next.
TEST_P(ConfigurationNext, ARateThatBreaksTheFactorIsNotRepaired) {
    struct Case {
        const char *name;
        const char *pound;
        const char *error;
    };
    const Case cases[] = {
        {"zero", "0", "Floating point division by zero"},
        {"beyond the 48-bit range", "1E39", "Floating point overflow"},
    };
    openConfiguration();
    chooseMatchingNotation();
    Form2->ComboBox1->setCurrentText(QStringLiteral("Euro"));
    Form2->ComboBox2->setCurrentText(QStringLiteral("UK Pounds"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        Form4->Edit2->setText(QString::fromLatin1(c.pound));
        Form2->Button2->click();
        EXPECT_EQ(errors_, QStringList({c.error}));
        EXPECT_EQ(Form4->Edit2->text(), c.pound);
        EXPECT_TRUE(Form2->isVisible());
    }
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

// A factor that fails changes nothing but the re-seeded rates: not the
// language, not the main window's pair and factor, not the settings file.
// The error box shows and both windows stay open.
TEST_P(ConfigurationNext, AFactorThatFailsChangesNothing) {
    struct Case {
        const char *name;
        bool wrongNotation; // Edit1 unreadable and the notation not this system's
        const char *pound;
        QString error;
    };
    const QString wrongDefault = sep() == QLatin1Char(',') ? "1.171" : "1,171";
    const Case cases[] = {
        {"a default in the wrong notation", true, nullptr,
         "'" + wrongDefault + "' is not a valid floating point value"},
        {"a zero rate", false, "0", "Floating point division by zero"},
        {"a rate beyond the 48-bit range", false, "1E39", "Floating point overflow"},
    };
    openConfiguration();
    chooseMatchingNotation();
    Form2->RadioButton3->setChecked(true);
    nextWith("Italian Liras", "Euro");
    ASSERT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    const QString factorBefore = Form1->Label5->text();
    const int languageBefore = solvano::languageCode;
    QFile file(folder_.filePath("registry.reg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray savedBefore = file.readAll();
    file.close();

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        Form1->MainMenu->trigger();
        Form2->BitBtn1->click();
        Form1->Edit1->setText(QStringLiteral("1000"));
        chooseMatchingNotation();
        Form4->Edit2->setText(local("0,70"));
        if (c.wrongNotation) {
            Form2->CheckBox1->setChecked(sep() == QLatin1Char(','));
            Form4->Edit1->setText(QStringLiteral("abc"));
        } else {
            Form4->Edit2->setText(QString::fromLatin1(c.pound));
        }
        Form2->RadioButton4->setChecked(true);
        nextWith("German Marks", "UK Pounds");

        EXPECT_EQ(errors_, QStringList({c.error}));
        if (c.wrongNotation) {
            EXPECT_EQ(Form4->Edit1->text(), wrongDefault); // re-seeded all the same
        }
        EXPECT_EQ(solvano::languageCode, languageBefore);
        EXPECT_EQ(Form1->Label2->text(), "Italian Liras");
        EXPECT_EQ(Form1->Label3->text(), "Euro");
        EXPECT_EQ(Form1->Label5->text(), factorBefore);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), savedBefore);
        file.close();
        EXPECT_EQ(Form1->Edit1->text(), "1000");
        EXPECT_TRUE(Form2->isVisible());
        EXPECT_TRUE(Form4->isVisible());
        Form2->Button1->click();
    }
    // The main window's activation applies the language that was kept.
    processEvents();
    EXPECT_EQ(solvano::languageCode, languageBefore);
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
