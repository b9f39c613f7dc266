// SPDX-License-Identifier: GPL-3.0-or-later
#include "autorefresh_fixture.h"

#include "platform/filelock.h"
#include "platform/registry.h"
#include "ui/configurationwindow.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSaveFile>

namespace {

using namespace refresh_test;

// What the settings file's factor belongs to: the file's pair, whatever
// another program, a hand edit or a failed save did before.
class KeptSettings : public AutoRefresh {
protected:
    void TearDown() override {
        QFile::setPermissions(solvano::registryFilePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        AutoRefresh::TearDown();
    }
    static QString tip() { return mainWindow->factorLabel->accessibleDescription(); }
    static void chooseInConfiguration(const QString &primary, const QString &secondary) {
        mainWindow->configureAction->trigger();
        configWindow->primaryCombo->setCurrentText(primary);
        configWindow->secondaryCombo->setCurrentText(secondary);
        configWindow->nextButton->click();
    }
    static QString converted(const QString &amount) {
        typeAmount(amount);
        return mainWindow->resultEdit->text();
    }
};

// A hand edit of the pair between two refreshes: the next refresh writes
// the factor of the pair the file holds, from the rates it leaves there,
// and the windows show that pair; after a restart the conversion is right.
TEST_F(KeptSettings, AHandEditOfThePairBetweenRefreshesGetsItsOwnFactor) {
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    EXPECT_EQ(stored("Fattore"), "0,8522243054"); // Euro / USA Dollars

    store("Valuta1", "Japanese YEN");
    store("Valuta2", "Euro");
    server_.setResponse(path_, HttpResponse::ok(sampleOf16December()));
    setClock(frankfurt(16, 17));
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("16.12.2026"); }, 5000));
    expectNoBox();
    EXPECT_EQ(stored("Fattore"), "182,410000");
    EXPECT_EQ(mainWindow->primaryLabel->text(), "Japanese YEN");
    EXPECT_EQ(mainWindow->factorLabel->text(), "182,410000");
    EXPECT_EQ(configWindow->primaryCombo->currentText(), "Japanese YEN");
    EXPECT_EQ(converted("18241"), "100,00");

    restart();
    EXPECT_EQ(converted("18241"), "100,00");
    EXPECT_EQ(tip(), "Japanese YEN: the ECB's euro reference rate of 16.12.2026.");
}

// Rates, address and pair saved by another program while this one runs:
// after its refresh the windows show what the file holds, never the other
// way round.
TEST_F(KeptSettings, AFileChangedElsewhereIsShownAfterTheRefresh) {
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    store("Valuta1", "Swiss Francs");
    store("Valuta2", "Euro");
    store("Fattore", "0,935200");
    store("PCO", "4321");
    server_.setResponse(path_, HttpResponse::ok(sampleOf16December()));
    setClock(frankfurt(16, 17));
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("16.12.2026"); }, 5000));
    EXPECT_EQ(ratesWindow->rateEdits[3]->text(), "4321");
    EXPECT_EQ(mainWindow->primaryLabel->text(), "Swiss Francs");
    EXPECT_EQ(mainWindow->factorLabel->text(), stored("Fattore"));
    EXPECT_EQ(tip(), "Swiss Francs: the ECB's euro reference rate of 16.12.2026.");
}

// Another program moved the rates to its own address while the download
// ran: the refresh writes nothing, shows the file's address and stops.
TEST_F(KeptSettings, AnAddressSavedElsewhereStopsTheRefresh) {
    server_.setResponse(path_, HttpResponse::delayed(HttpResponse::ok(sample()), 300));
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return downloading(); }, 5000));
    const QString mirror = QStringLiteral("http://127.0.0.1:9/mirror.xml");
    store("site", mirror);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ratesWindow->addressEdit->text() == mirror; }, 5000));
    expectNoBox();
    EXPECT_EQ(stored("Date"), "");
    EXPECT_EQ(stored("ECB.SEK"), "");
    EXPECT_EQ(stored("Fattore"), "0,857082");
    EXPECT_EQ(model->savedAddress(), mirror);
    const int before = requests();
    setClock(frankfurt(16, 19));
    waitForChecks();
    EXPECT_EQ(requests(), before);
}

struct FailedNextCase {
    const char *name;
    bool readOnly; // otherwise another program holds the settings' lock
    const char *reason;
};

void PrintTo(const FailedNextCase &c, std::ostream *out) {
    *out << c.name;
}

class FailedNext : public KeptSettings, public ::testing::WithParamInterface<FailedNextCase> {};

// A configuration's Next whose save fails changes nothing: the main window
// keeps the pair and factor the file holds; the refresh then writes the
// factor of the file's pair, and after a restart both agree.
TEST_P(FailedNext, ChangesNothingAndTheRefreshKeepsTheFilesPair) {
    const FailedNextCase &c = GetParam();
    saveConfiguration(QStringLiteral("Italian Liras"), QStringLiteral("Euro"),
                      QStringLiteral("1936,270000"));
    server_.setResponse(path_, HttpResponse::staySilent());
    start();
    std::optional<solvano::FileLock> lock;
    if (c.readOnly)
        QFile::setPermissions(solvano::registryFilePath(), QFileDevice::ReadOwner);
    else
        lock.emplace(solvano::registryFilePath() + QStringLiteral(".lock"), 0);
    chooseInConfiguration(QStringLiteral("USA Dollars"), QStringLiteral("Euro"));
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.first().contains(QString::fromLatin1(c.reason)))
        << errors_.first().toStdString();
    errors_.clear();
    EXPECT_TRUE(configWindow->isVisible());
    EXPECT_EQ(mainWindow->primaryLabel->text(), "Italian Liras");
    EXPECT_EQ(mainWindow->factorLabel->text(), "1936,270000");
    EXPECT_EQ(converted("100"), "0,05");
    EXPECT_EQ(stored("Valuta1"), "Italian Liras");
    configWindow->cancelButton->click();

    lock.reset();
    QFile::setPermissions(solvano::registryFilePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    server_.setResponse(path_, HttpResponse::ok(sample()));
    setClock(frankfurt(15, 19));
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    expectNoBox();
    EXPECT_EQ(stored("Valuta1"), "Italian Liras");
    EXPECT_EQ(stored("Fattore"), "1936,270000");
    EXPECT_EQ(mainWindow->factorLabel->text(), "1936,270000");

    restart();
    EXPECT_EQ(mainWindow->primaryLabel->text(), "Italian Liras");
    EXPECT_EQ(converted("100"), "0,05");
    EXPECT_EQ(tip(), "The fixed euro conversion rate.");
}

INSTANTIATE_TEST_SUITE_P(
    , FailedNext,
    ::testing::Values(FailedNextCase{"read_only_file", true, "Failed to set data for 'Valuta1'"},
                      FailedNextCase{"lock_held", false,
                                     "the settings are locked by another program"}));

// The rates window's Next whose save fails keeps nothing: the typed
// address does not turn the refresh off, nor on.
TEST_F(KeptSettings, AFailedRatesNextKeepsNothing) {
    saveConfiguration(QStringLiteral("USA Dollars"), QStringLiteral("Euro"),
                      QStringLiteral("1,100000"));
    server_.setResponse(path_, HttpResponse::staySilent());
    start();
    QFile::setPermissions(solvano::registryFilePath(), QFileDevice::ReadOwner);
    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    ratesWindow->addressEdit->setText(QStringLiteral("http://127.0.0.1:9/mine.txt"));
    ratesWindow->nextButton->click();
    ASSERT_EQ(errors_.size(), 1);
    errors_.clear();
    EXPECT_EQ(model->savedAddress(), ecbAddress());
    configWindow->cancelButton->click();
    QFile::setPermissions(solvano::registryFilePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    server_.setResponse(path_, HttpResponse::ok(sample()));
    setClock(frankfurt(15, 19));
    ASSERT_TRUE(QTest::qWaitFor([] { return stored("Date") == "15.12.2026"; }, 5000));
    EXPECT_EQ(stored("site"), ecbAddress());
}

// With the user's own mirror saved, the ECB's address and a peso typed and
// cancelled neither turn the refresh on nor are saved by it, however long
// the clock runs.
TEST_F(KeptSettings, AnAddressTypedAndCancelledDoesNotTurnTheRefreshOn) {
    store("site", "http://127.0.0.1:9/mirror.xml");
    store("USD", "1,1");
    store("PCO", "2000");
    store("Date", "05.01.1999");
    start();
    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    ratesWindow->addressEdit->setText(ecbAddress());
    ratesWindow->rateEdits[3]->setText(QStringLiteral("3000"));
    configWindow->cancelButton->click();
    for (int hours : {19, 21, 23}) {
        setClock(frankfurt(15, hours));
        waitForChecks();
    }
    EXPECT_EQ(requests(), 0);
    EXPECT_EQ(stored("site"), "http://127.0.0.1:9/mirror.xml");
    EXPECT_EQ(stored("PCO"), "2000");
    EXPECT_EQ(stored("ECB.SEK"), "");
    EXPECT_EQ(stored("USD"), "1,1");
}

// The first run's language, when another program holds the lock, makes no
// box; it is written with the next save.
TEST_F(KeptSettings, TheFirstRunsLanguageWaitsSilentlyForTheNextSave) {
    QFile::remove(solvano::registryFilePath());
    server_.setResponse(path_, HttpResponse::staySilent());
    const solvano::FileLock lock(solvano::registryFilePath() + QStringLiteral(".lock"), 0);
    useSystemLocale(QStringLiteral("00000410"));
    start();
    QTest::qWait(100);
    processEvents();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(stored("Locale"), "");
}

TEST_F(KeptSettings, TheFirstRunsLanguageGoesWithTheNextSave) {
    QFile::remove(solvano::registryFilePath());
    server_.setResponse(path_, HttpResponse::staySilent());
    useSystemLocale(QStringLiteral("00000410"));
    {
        const solvano::FileLock lock(solvano::registryFilePath() + QStringLiteral(".lock"), 0);
        start();
        QTest::qWait(100);
        processEvents();
    }
    expectNoBox();
    EXPECT_EQ(stored("Locale"), "");
    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    ratesWindow->nextButton->click();
    expectNoBox();
    EXPECT_EQ(stored("Locale"), "410");
}

// A bad value of the program's own, of another type, is ignored: the
// saved pair, notation and language load as saved.
TEST_F(KeptSettings, AnEcbValueOfAnotherTypeIsIgnoredAtLoad) {
    store("Locale", "3");
    store("ECB.SEK", "10.9455 2026-12-15");
    QFile file(solvano::registryFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.append("\"ECB.AUD\"=dword:00000001\n\"ECB.PLN\"=-\n\"ECB.CZK\"=hex:01,02\n");
    QSaveFile out(solvano::registryFilePath());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    ASSERT_TRUE(out.commit());
    server_.setResponse(path_, HttpResponse::staySilent());
    start();
    expectNoBox();
    EXPECT_EQ(mainWindow->primaryLabel->text(), "Euro");
    EXPECT_EQ(mainWindow->secondaryLabel->text(), "USA Dollars");
    EXPECT_EQ(model->conversion().languageCode, 3);
    EXPECT_TRUE(model->rates().book.contains("SEK"));
    EXPECT_FALSE(model->rates().book.contains("AUD"));
    EXPECT_FALSE(model->rates().book.contains("PLN"));
}

// A typed rate whose factor leaves the range of the program's reals fails
// Next with a box naming the rate; corrected, the next Next works.
TEST_F(KeptSettings, ATypedRateThatOverflowsIsNamedAndCanBeCorrected) {
    server_.setResponse(path_, HttpResponse::staySilent());
    start();
    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    ratesWindow->rateEdits[0]->setText(QStringLiteral("1e39"));
    configWindow->primaryCombo->setCurrentText(QStringLiteral("USA Dollars"));
    configWindow->secondaryCombo->setCurrentText(QStringLiteral("Euro"));
    configWindow->nextButton->click();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_.first(),
              "The rate of USA Dollars, 1e39, is too large: Floating point overflow");
    errors_.clear();
    EXPECT_TRUE(configWindow->isVisible());
    EXPECT_EQ(stored("Valuta1"), "Euro");

    ratesWindow->rateEdits[0]->setText(QStringLiteral("1,25"));
    configWindow->nextButton->click();
    expectNoBox();
    EXPECT_FALSE(configWindow->isVisible());
    EXPECT_EQ(stored("Valuta1"), "USA Dollars");
    EXPECT_EQ(stored("Fattore"), "1,250000");

    // A quotient beyond the range names the pair's rates.
    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    ratesWindow->rateEdits[0]->setText(QStringLiteral("1e-38"));
    configWindow->primaryCombo->setCurrentText(QStringLiteral("Japanese YEN"));
    configWindow->secondaryCombo->setCurrentText(QStringLiteral("USA Dollars"));
    configWindow->nextButton->click();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.first().contains("USA Dollars (1e-38)")) << errors_.first().toStdString();
    errors_.clear();
    ratesWindow->rateEdits[0]->setText(QStringLiteral("1,25"));
    configWindow->nextButton->click();
    expectNoBox();
    EXPECT_EQ(stored("Valuta1"), "Japanese YEN");
}

} // namespace
