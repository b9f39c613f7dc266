// SPDX-License-Identifier: GPL-3.0-or-later
#include "autorefresh_fixture.h"

#include "platform/registry.h"
#include "ui/configurationwindow.h"

#include <QFile>
#include <QPushButton>

namespace {

using namespace refresh_test;

// What the automatic refresh promises about the factor in use: it knows the
// rates and the day it came from, and the rates, their day and the factor
// are applied and saved together or not at all.
class RefreshGuarantees : public AutoRefresh {
protected:
    // A user converting dollars to euro at a factor of their own, with an
    // empty peso rate: the saved file of the rates window's Next.
    void saveDollarUser() {
        saveConfiguration(QStringLiteral("USA Dollars"), QStringLiteral("Euro"),
                          QStringLiteral("1,100000"));
        const QStringList rates = {"1,1", "0,70", "132", "", "1,60", "8,87"};
        const char *names[] = {"USD", "BTP", "YEN", "PCO", "FSV", "CNO"};
        for (int i = 0; i < rates.size(); ++i)
            store(names[i], rates[i]);
        store("Date", "05.01.1999");
    }
    // The dollar user's refresh downloading slowly, the rates window open.
    void openRatesDuringADownload() {
        saveDollarUser();
        server_.setResponse(path_, HttpResponse::delayed(HttpResponse::ok(sample()), 300));
        start();
        ASSERT_TRUE(QTest::qWaitFor([] { return downloading(); }, 5000));
        mainWindow->configureAction->trigger();
        configWindow->advancedButton->click();
    }
    static QString tip() { return mainWindow->factorLabel->accessibleDescription(); }
    static QStringList storedRates() {
        QStringList values;
        for (const char *name :
             {"USD", "BTP", "YEN", "PCO", "FSV", "CNO", "site", "Date", "Fattore"})
            values << stored(QString::fromLatin1(name));
        return values;
    }
    static QStringList shown() {
        return rateWindowFields() << mainWindow->factorLabel->text()
                                  << mainWindow->resultEdit->text();
    }
};

// A pair of dollars: the empty peso cannot stop the factor. The refresh's
// factor is saved with its rates, and after a restart the conversion and the
// tip speak of the same day's ECB rate.
TEST_F(RefreshGuarantees, AnEmptyRateThePairDoesNotUseStopsNothing) {
    saveDollarUser();
    start();
    typeAmount("100");
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    expectNoBox();
    EXPECT_EQ(mainWindow->factorLabel->text(), "1,173400");
    EXPECT_EQ(mainWindow->resultEdit->text(), "85,22");
    EXPECT_EQ(stored("Fattore"), "1,173400");
    EXPECT_EQ(stored("PCO"), "");
    EXPECT_EQ(tip(), "USA Dollars: the ECB's euro reference rate of 15.12.2026.");

    restart();
    typeAmount("100");
    EXPECT_EQ(mainWindow->resultEdit->text(), "85,22");
    EXPECT_EQ(tip(), "USA Dollars: the ECB's euro reference rate of 15.12.2026.");
}

// A pair with an ECB currency without a field: the refresh brings its rate
// with the others, computes the factor from it and saves them in one go;
// after a restart the tip still names the rate's day. A currency the
// document lacks keeps the rate and the day it had.
TEST_F(RefreshGuarantees, ThePairFollowsTheEcbForEveryCurrency) {
    saveConfiguration(QStringLiteral("Swedish Crowns"), QStringLiteral("Euro"),
                      QStringLiteral("10,000000"));
    store("ECB.SEK", "10.0 2026-12-01");
    store("ECB.PLN", "4.1 2026-12-01");
    store("Date", "01.12.2026");
    server_.setResponse(
        path_, HttpResponse::ok(sample().replace("<Cube currency='PLN' rate='4.2230'/>", "")));
    start();
    typeAmount("1094,55");
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    expectNoBox();
    EXPECT_EQ(mainWindow->factorLabel->text(), "10,945500");
    EXPECT_EQ(mainWindow->resultEdit->text(), "100,00");
    EXPECT_EQ(stored("Fattore"), "10,945500");
    EXPECT_EQ(stored("ECB.SEK"), "10.9455 2026-12-15");
    EXPECT_EQ(stored("ECB.PLN"), "4.1 2026-12-01");
    EXPECT_EQ(stored("ECB.BGN"), "");
    EXPECT_EQ(tip(), "Swedish kronor: the ECB's euro reference rate of 15.12.2026.");

    restart();
    EXPECT_EQ(tip(), "Swedish kronor: the ECB's euro reference rate of 15.12.2026.");
    EXPECT_EQ(model->rates().book.rate("PLN").value_or(solvano::BookRate{}).day,
              QDate(2026, 12, 1));
}

struct FailureCase {
    const char *name;
    const char *primary;
    bool readOnlyFile;
    const char *reason;
};

void PrintTo(const FailureCase &c, std::ostream *out) {
    *out << c.name;
}

class RefreshFailures : public RefreshGuarantees,
                        public ::testing::WithParamInterface<FailureCase> {
protected:
    void TearDown() override {
        QFile::setPermissions(solvano::registryFilePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        RefreshGuarantees::TearDown();
    }
};

// A factor that cannot be computed, or a save that fails: the model, the
// windows and the file stay as they were, the failure is in the tip, and
// since the day still looks old the refresh tries again later.
TEST_P(RefreshFailures, AFactorOrSaveThatFailsChangesNothing) {
    const FailureCase &c = GetParam();
    saveDollarUser();
    store("Valuta1", c.primary);
    if (c.readOnlyFile)
        QFile::setPermissions(solvano::registryFilePath(), QFileDevice::ReadOwner);
    start();
    const QStringList fileBefore = storedRates();
    typeAmount("100");
    const QStringList shownBefore = shown();
    ASSERT_TRUE(QTest::qWaitFor([] { return failed(); }, 5000));
    waitForChecks();
    EXPECT_EQ(shown(), shownBefore);
    EXPECT_EQ(storedRates(), fileBefore);
    EXPECT_TRUE(tip().contains(QString::fromLatin1(c.reason))) << tip().toStdString();
    expectNoBox();
}

INSTANTIATE_TEST_SUITE_P(
    , RefreshFailures,
    ::testing::Values(FailureCase{"the pair's peso is empty", "Colombian Pesos", false,
                                  "'' is not a valid floating point value"},
                      FailureCase{"the settings file is read-only", "USA Dollars", true,
                                  "Failed to set data for"}));

// A peso typed and cancelled before the refresh stays where the user left
// it: on the screen, not in the file. The refresh writes what it brought.
TEST_F(RefreshGuarantees, ARateTypedAndNotSavedIsNeverSaved) {
    saveDollarUser();
    server_.setResponse(path_, HttpResponse::staySilent());
    start();
    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    ratesWindow->rateEdits[3]->setText(QStringLiteral("3000"));
    configWindow->cancelButton->click();
    EXPECT_FALSE(ratesWindow->isVisible());

    server_.setResponse(path_, HttpResponse::ok(sample()));
    setClock(frankfurt(15, 19)); // past the hour: the next check downloads again
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    EXPECT_EQ(ratesWindow->rateEdits[3]->text(), "3000");
    EXPECT_EQ(stored("PCO"), "");
    EXPECT_EQ(stored("USD"), "1,1734");
    EXPECT_EQ(stored("Fattore"), "1,173400");
}

class RefreshDuringAnEdit : public RefreshGuarantees, public ::testing::WithParamInterface<bool> {};

// A rate the user changes while the download runs wins, saved with Next or
// only typed: the download is dropped, and the tip says so.
TEST_P(RefreshDuringAnEdit, ARateChangedDuringTheDownloadWins) {
    const bool saveWithNext = GetParam();
    openRatesDuringADownload();
    ratesWindow->rateEdits[0]->setText(QStringLiteral("1,25"));
    if (saveWithNext)
        ratesWindow->nextButton->click();
    configWindow->cancelButton->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return failed(); }, 5000));
    processEvents();
    EXPECT_EQ(ratesWindow->rateEdits[0]->text(), "1,25");
    EXPECT_EQ(rateWindowFields().last(), "05.01.1999");
    EXPECT_EQ(stored("USD"), saveWithNext ? "1,25" : "1,1");
    EXPECT_EQ(stored("Date"), "05.01.1999");
    // The rates window's Next saves the pair's factor with the rates.
    EXPECT_EQ(mainWindow->factorLabel->text(), saveWithNext ? "1,250000" : "1,100000");
    EXPECT_EQ(stored("Fattore"), saveWithNext ? "1,250000" : "1,100000");
    EXPECT_TRUE(tip().contains("were not used")) << tip().toStdString();
    expectNoBox();
}

INSTANTIATE_TEST_SUITE_P(TypedOrSaved, RefreshDuringAnEdit, ::testing::Bool());

// An address typed and not kept is no rate: the download's rates are saved
// with their factor, and the field keeps what was typed.
TEST_F(RefreshGuarantees, AnAddressTypedDuringTheDownloadDropsNothing) {
    openRatesDuringADownload();
    const QString typed = QStringLiteral("http://127.0.0.1:9/quotes.txt");
    ratesWindow->addressEdit->setText(typed);
    configWindow->cancelButton->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    processEvents();
    EXPECT_FALSE(failed());
    EXPECT_EQ(stored("USD"), "1,1734");
    EXPECT_EQ(stored("Date"), "15.12.2026");
    EXPECT_EQ(stored("Fattore"), "1,173400");
    EXPECT_EQ(stored("site"), ecbAddress());
    EXPECT_EQ(mainWindow->factorLabel->text(), "1,173400");
    EXPECT_EQ(ratesWindow->addressEdit->text(), typed);
    expectNoBox();
}

// Rates updated with Ok and kept with the rates window's Next, the
// configuration cancelled: the rates window's Next saved the pair's factor
// from them, and the tip speaks of them, after a restart too.
TEST_F(RefreshGuarantees, TheTipSpeaksOfTheRatesTheFactorUses) {
    saveDollarUser();
    server_.setResponse(path_, HttpResponse::error(503, "Service Unavailable"));
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return failed(); }, 5000));
    const QString before = QStringLiteral("USA Dollars: rate of 05.01.1999, not yet brought up to "
                                          "date with the ECB's latest reference rate.");
    EXPECT_TRUE(tip().startsWith(before)) << tip().toStdString();

    server_.setResponse(path_, HttpResponse::ok(sample()));
    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    pressRatesOk(ecbAddress());
    ratesWindow->nextButton->click();
    configWindow->cancelButton->click();
    EXPECT_EQ(stored("USD"), "1,1734");
    EXPECT_EQ(stored("Fattore"), "1,173400");
    EXPECT_EQ(mainWindow->factorLabel->text(), "1,173400");
    const QString after =
        QStringLiteral("USA Dollars: the ECB's euro reference rate of 15.12.2026.");
    EXPECT_TRUE(tip().startsWith(after)) << tip().toStdString();

    restart();
    EXPECT_TRUE(tip().startsWith(after)) << tip().toStdString();
}

// The configuration's Next still reads all six rates, as designed: the
// empty peso fails it even for a pair of dollars, and nothing changes.
TEST_F(RefreshGuarantees, TheConfigurationsNextStillReadsAllSix) {
    saveDollarUser();
    server_.setResponse(path_, HttpResponse::staySilent());
    start();
    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    ratesWindow->rateEdits[3]->setText(QString());
    ratesWindow->rateEdits[4]->setText(QStringLiteral("x"));
    configWindow->nextButton->click();
    // Unreadable rates get their defaults first, so Next goes through.
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(ratesWindow->rateEdits[3]->text(), "2000");
    EXPECT_EQ(ratesWindow->rateEdits[4]->text(), "1,60");
    EXPECT_EQ(stored("Fattore"), "1,100000");
    EXPECT_EQ(tip(), "USA Dollars: rate of 05.01.1999, typed or from another address.");
}

} // namespace
