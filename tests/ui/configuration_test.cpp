// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "platform/registry.h"

#include "ui/configurationwindow.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Runs its tests once with a comma and once with a dot as the system's decimal mark. sep() gives
// the current mark, and expected numbers pass through local() so that one literal serves both
// runs.
class ConfigurationNext : public FormsOnBothSystems {
protected:
    // Opens both windows, as Next reads the rates window too. The amount of 1000 is there to be
    // lost: a Next that succeeds empties the field, one that fails leaves it.
    void openConfiguration() {
        start();
        mainWindow->configureAction->trigger();
        configWindow->advancedButton->click();
        mainWindow->amountEdit->setText(QStringLiteral("1000"));
    }
    // The notation that matches this system.
    void chooseMatchingNotation() {
        // The box also picks the column that default rates come from. On a comma system a checked
        // box would supply "1.171", which that system cannot read.
        configWindow->dotNotationBox->setChecked(sep() == QLatin1Char('.'));
    }
    // Sets both names before the click, since Next works on the pair as a whole.
    static void nextWith(const QString &primary, const QString &secondary) {
        configWindow->primaryCombo->setCurrentText(primary);
        configWindow->secondaryCombo->setCurrentText(secondary);
        configWindow->nextButton->click();
    }
};

TEST_P(ConfigurationNext, ShowsSavesAndCloses) {
    openConfiguration();
    chooseMatchingNotation();
    configWindow->primaryCombo->setCurrentText(QStringLiteral("Italian Liras"));
    configWindow->secondaryCombo->setCurrentText(QStringLiteral("Euro"));
    configWindow->frenchButton->setChecked(true);
    configWindow->nextButton->click();

    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    // The factor is the first currency's rate per euro divided by the second's: 1936,27 / 1 for
    // liras to euros.
    EXPECT_EQ(mainWindow->factorLabel->text(), local("1936,270000"));
    EXPECT_EQ(stored("Valuta1"), "Italian Liras");
    EXPECT_EQ(stored("Valuta2"), "Euro");
    EXPECT_EQ(stored("Fattore"), local("1936,270000"));
    EXPECT_EQ(stored("format"), sep() == QLatin1Char('.') ? "dot" : "comma");
    // The language is stored as a number. The French button gives 2.
    EXPECT_EQ(stored("Locale"), "2");
    EXPECT_EQ(mainWindow->amountEdit->text(), "");
    EXPECT_EQ(mainWindow->resultEdit->text(), "");
    EXPECT_FALSE(configWindow->isVisible());
    EXPECT_FALSE(ratesWindow->isVisible());
}

// A rate typed into the rates window counts at once, without its Next.
TEST_P(ConfigurationNext, UsesTheRateTheRatesWindowShows) {
    openConfiguration();
    chooseMatchingNotation();
    ratesWindow->rateEdits[0]->setText(local("1,25"));
    nextWith("Euro", "USA Dollars");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    // The euro comes first, so the typed dollar rate is the divisor: 1 / 1,25 = 0,8.
    EXPECT_EQ(mainWindow->factorLabel->text(), local("0,800000"));
    EXPECT_EQ(ratesWindow->rateEdits[0]->text(), local("1,25"));
}

// Only rates this system cannot read get a default, from the column the dot
// notation picks; the address and the date are never touched.
TEST_P(ConfigurationNext, ReplacesOnlyTheRatesThatDoNotConvert) {
    openConfiguration();
    chooseMatchingNotation();
    // Texts for the edits 1 to 5. Whole numbers such as "133" have no decimal mark and read the
    // same on both systems.
    const QStringList others = {local("0,71"), "133", local("2100,5"), local("1,5"), "9"};
    // "abc" is no number on either system, so this edit alone needs a default. The default is
    // 1,171 and the start rate 1,16675, so the check below can tell the two apart.
    ratesWindow->rateEdits[0]->setText(QStringLiteral("abc"));
    // Edit 0 is set apart from the list, hence the shift: edit 1 takes others[0].
    for (int i = 1; i < 6; ++i)
        ratesWindow->rateEdits.at(i)->setText(others[i - 1]);
    ratesWindow->addressEdit->setText(QStringLiteral("http://127.0.0.1:9/typed.xml"));
    nextWith("USA Dollars", "UK Pounds");

    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(ratesWindow->rateEdits[0]->text(), local("1,171"));
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(ratesWindow->rateEdits.at(i)->text(), others[i - 1]);
    EXPECT_EQ(ratesWindow->addressEdit->text(), "http://127.0.0.1:9/typed.xml");
    EXPECT_EQ(ratesWindow->rateDateLabel->text(), "05.01.1999");
    EXPECT_EQ(mainWindow->factorLabel->text(), local("1,649296")); // 1,171 / 0,71
}

// The start rates are written with the system's decimal mark: either
// system reads all six, and the factor is the same.
TEST_P(ConfigurationNext, StartRatesOnEitherSystem) {
    openConfiguration();
    chooseMatchingNotation();
    nextWith("Euro", "USA Dollars");

    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    QStringList rates;
    for (int i = 0; i < 6; ++i)
        rates << ratesWindow->rateEdits.at(i)->text();
    // The rates are compared as texts, so a Next that rewrote "2000,00" as "2000" would fail
    // although the value is the same.
    EXPECT_EQ(rates, QStringList({local("1,16675"), local("0,705455"), local("132,800"),
                                  local("2000,00"), local("1,60778"), local("8,87140")}));
    // 1 / 1,16675 = 0,857081637.
    EXPECT_EQ(mainWindow->factorLabel->text(), local("0,857081637"));
}

// Rates that convert but break the factor are not repaired: the factor's
// own error ends Next.
TEST_P(ConfigurationNext, ARateThatBreaksTheFactorIsNotRepaired) {
    struct Case {
        const char *name;
        const char *pound;
        const char *error;
    };
    // Both texts convert to a number, so no default replaces them. They fail later, when the
    // factor is worked out.
    const Case cases[] = {
        {"zero", "0", "Floating point division by zero"},
        {"beyond the 48-bit range", "1E39",
         "The rate of UK Pounds, 1E39, is too large: Floating point overflow"},
    };
    openConfiguration();
    chooseMatchingNotation();
    // With the euro first the pound's rate is the divisor, so a rate of 0 leads to a division by
    // zero.
    configWindow->primaryCombo->setCurrentText(QStringLiteral("Euro"));
    configWindow->secondaryCombo->setCurrentText(QStringLiteral("UK Pounds"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The messages add up over the rounds. Clearing them lets each row be compared with its
        // own error only.
        errors_.clear();
        ratesWindow->rateEdits[1]->setText(QString::fromLatin1(c.pound));
        configWindow->nextButton->click();
        EXPECT_EQ(errors_, QStringList({c.error}));
        EXPECT_EQ(ratesWindow->rateEdits[1]->text(), c.pound);
        // The window that stays open is also what lets the next round click Next without opening
        // it again.
        EXPECT_TRUE(configWindow->isVisible());
    }
}

TEST_P(ConfigurationNext, ANameOutsideTheTableGivesAZeroFactorAndIsSaved) {
    openConfiguration();
    chooseMatchingNotation();
    // The box takes free text, and "Lira" is none of the names in the table; the table's name is
    // "Italian Liras".
    configWindow->primaryCombo->setCurrentText(QStringLiteral("Lira"));
    configWindow->nextButton->click();
    // An unknown name is not treated as an error. The factor becomes zero, and Next goes on to
    // show and save the name as typed.
    EXPECT_EQ(mainWindow->factorLabel->text(), local("0,000000"));
    EXPECT_EQ(mainWindow->primaryLabel->text(), "Lira");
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
    // The default for edit 0 from the column that does not fit: "1.171" on a comma system, "1,171"
    // on a dot system. The system cannot read it, so the default itself fails.
    const QString wrongDefault = sep() == QLatin1Char(',') ? "1.171" : "1,171";
    // The first row has no pound text because its branch in the loop never reads one.
    const Case cases[] = {
        {"a default in the wrong notation", true, nullptr,
         "'" + wrongDefault + "' is not a valid floating point value"},
        {"a zero rate", false, "0", "Floating point division by zero"},
        {"a rate beyond the 48-bit range", false, "1E39",
         "The rate of UK Pounds, 1E39, is too large: Floating point overflow"},
    };
    openConfiguration();
    chooseMatchingNotation();
    // One Next that succeeds comes first and sets a known state: French, liras to euros. The
    // failing rounds choose Spanish and marks to pounds, so anything that leaks from them differs
    // from what was kept.
    configWindow->frenchButton->setChecked(true);
    nextWith("Italian Liras", "Euro");
    ASSERT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    const QString factorBefore = mainWindow->factorLabel->text();
    const int languageBefore = model->conversion().languageCode;
    QFile file(folder_.filePath("registry.reg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole file is kept as bytes, so a change to any stored value shows, not only to the ones
    // a test would think of asking for.
    const QByteArray savedBefore = file.readAll();
    // The same QFile is opened again in each round, and open() fails on a file that is still open.
    file.close();

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        // Both windows are closed at this point, by the first Next or by the Cancel that ends a
        // round.
        mainWindow->configureAction->trigger();
        configWindow->advancedButton->click();
        mainWindow->amountEdit->setText(QStringLiteral("1000"));
        chooseMatchingNotation();
        // A readable pound rate, so that in the first row only edit 0 is at fault. The other rows
        // overwrite it.
        ratesWindow->rateEdits[1]->setText(local("0,70"));
        if (c.wrongNotation) {
            // The reverse of chooseMatchingNotation(): checked on a comma system, unchecked on a
            // dot system.
            configWindow->dotNotationBox->setChecked(sep() == QLatin1Char(','));
            ratesWindow->rateEdits[0]->setText(QStringLiteral("abc"));
        } else {
            ratesWindow->rateEdits[1]->setText(QString::fromLatin1(c.pound));
        }
        configWindow->spanishButton->setChecked(true);
        // The pound is the divisor here, so its 0 or 1E39 reaches the factor. In the first row the
        // unreadable rate is the dollar's, which is not in the pair, yet it stops Next all the
        // same.
        nextWith("German Marks", "UK Pounds");

        EXPECT_EQ(errors_, QStringList({c.error}));
        if (c.wrongNotation) {
            // Not re-seeded: nothing of a Next that fails reaches the windows.
            EXPECT_EQ(ratesWindow->rateEdits[0]->text(), "abc");
        }
        EXPECT_EQ(model->conversion().languageCode, languageBefore);
        EXPECT_EQ(mainWindow->primaryLabel->text(), "Italian Liras");
        EXPECT_EQ(mainWindow->secondaryLabel->text(), "Euro");
        EXPECT_EQ(mainWindow->factorLabel->text(), factorBefore);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), savedBefore);
        file.close();
        EXPECT_EQ(mainWindow->amountEdit->text(), "1000");
        EXPECT_TRUE(configWindow->isVisible());
        EXPECT_TRUE(ratesWindow->isVisible());
        configWindow->cancelButton->click();
    }
    // The main window's activation applies the language that was kept.
    processEvents();
    EXPECT_EQ(model->conversion().languageCode, languageBefore);
}

// Nothing at start creates the settings key: Next's own save does.
TEST_P(ConfigurationNext, AMissingSettingsKeyIsCreatedByItsSave) {
    // Unlike the other tests this one does not go through openConfiguration(), so start() is not
    // called before the window opens.
    mainWindow->configureAction->trigger();
    chooseMatchingNotation();
    configWindow->nextButton->click();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    // No currency was chosen here, so the pair the window opened with is saved.
    EXPECT_EQ(stored("Valuta1"), "Italian Liras");
    EXPECT_EQ(stored("Fattore"), local("1936,270000"));
}

// A save that fails stops Next there, as any failure of a handler does: the
// message names the first value, the windows stay open and show what they
// showed before.
TEST_P(ConfigurationNext, ASaveThatFailsNamesTheFirstValue) {
    // Storing a value first makes sure there is a settings file whose permissions can be changed.
    store("Locale", "410");
    QFile::setPermissions(solvano::registryFilePath(), QFileDevice::ReadOwner);
    mainWindow->configureAction->trigger();
    chooseMatchingNotation();
    mainWindow->amountEdit->setText(QStringLiteral("1000"));
    const QString factorBefore = mainWindow->factorLabel->text();
    configWindow->nextButton->click();
    // Write access is given back before the checks, because a failing ASSERT leaves the test at
    // once and the file would stay read-only.
    QFile::setPermissions(solvano::registryFilePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // One message, not one for each value: the save ends at the first value it cannot write.
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].startsWith("Failed to set data for 'Valuta1'"))
        << errors_[0].toStdString();
    // Nothing of a Next whose save failed reaches the main window.
    EXPECT_EQ(mainWindow->factorLabel->text(), factorBefore);
    EXPECT_EQ(mainWindow->amountEdit->text(), "1000");
    EXPECT_TRUE(configWindow->isVisible());
    EXPECT_EQ(stored("Valuta1"), "");
}

TEST_P(ConfigurationNext, CancelKeepsTheChoiceForTheNextShowing) {
    openConfiguration();
    configWindow->italianButton->setChecked(true);
    configWindow->secondaryCombo->setCurrentText(QStringLiteral("UK Pounds"));
    configWindow->cancelButton->click();
    EXPECT_FALSE(configWindow->isVisible());
    EXPECT_FALSE(ratesWindow->isVisible());
    // Cancel leaves the main window's pair alone. The new choice lives on only in the combo box,
    // where the next showing finds it.
    EXPECT_EQ(mainWindow->secondaryLabel->text(), "Euro");
    mainWindow->configureAction->trigger();
    EXPECT_EQ(configWindow->secondaryCombo->currentText(), "UK Pounds");
}

TEST_P(ConfigurationNext, OpensBelowTheMainWindowWithTheRatesWindowBeside) {
    openConfiguration();
    const QRect main = mainWindow->frameGeometry();
    // QRect::bottom() is top + height - 1, the last row inside the frame. The + 1 gives the first
    // row below it, so the frames touch without overlapping. The same goes for right() below.
    EXPECT_EQ(configWindow->frameGeometry().topLeft(), QPoint(main.left(), main.bottom() + 1));
    const QRect configuration = configWindow->frameGeometry();
    EXPECT_EQ(ratesWindow->frameGeometry().topLeft(),
              QPoint(configuration.right() + 1, configuration.top()));

    // Already open: brought to the front where it is.
    ratesWindow->move(10, 10);
    configWindow->advancedButton->click();
    EXPECT_EQ(ratesWindow->frameGeometry().topLeft(), QPoint(10, 10));
}

// The value is the decimal mark, so each test of the suite runs twice.
INSTANTIATE_TEST_SUITE_P(Systems, ConfigurationNext,
                         ::testing::Values(QLatin1Char(','), QLatin1Char('.')));

} // namespace
