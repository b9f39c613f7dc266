// SPDX-License-Identifier: GPL-3.0-or-later
#include "autorefresh_fixture.h"

#include "core/currencies/sources.h"
#include "core/updates/autorefresh.h"
#include "platform/clock.h"
#include "ui/configurationwindow.h"
#include "ui/controls.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

namespace {

using namespace refresh_test;

// The sample's five rates on a comma system; the peso keeps its text.
const QStringList sampleFields = {"1,1734", "0,87815", "182,41",    "2000,00",
                                  "0,9352", "11,8125", "15.12.2026"};

struct PairCase {
    const char *primary;
    const char *secondary;
    const char *savedFactor;
    const char *factor; // after the refresh
    const char *result; // of 100
};

class AutoRefreshPairs : public AutoRefresh, public ::testing::WithParamInterface<PairCase> {};

// A new user's start: the ECB address is put in place, the rates are of
// 1999, so the rates, the day, the factor of a pair with a floating
// currency and the result follow the ECB, all saved; a pair of fixed rates
// keeps its factor text.
TEST_P(AutoRefreshPairs, AnOldDayIsUpdatedAtStart) {
    const PairCase &c = GetParam();
    saveConfiguration(c.primary, c.secondary, c.savedFactor);
    start();
    typeAmount("100");
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    expectNoBox();
    EXPECT_EQ(ratesWindow->addressEdit->text(), ecbAddress());
    EXPECT_EQ(rateWindowFields(), sampleFields);
    EXPECT_EQ(mainWindow->factorLabel->text(), c.factor);
    EXPECT_EQ(mainWindow->resultEdit->text(), c.result);
    EXPECT_EQ(stored("USD"), "1,1734");
    EXPECT_EQ(stored("CNO"), "11,8125");
    EXPECT_EQ(stored("PCO"), "2000,00");
    EXPECT_EQ(stored("site"), ecbAddress());
    EXPECT_EQ(stored("Date"), "15.12.2026");
    EXPECT_EQ(stored("Fattore"), c.factor);
    EXPECT_EQ(requests(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    , AutoRefreshPairs,
    ::testing::Values(PairCase{"Euro", "USA Dollars", "0,857082", "0,8522243054", "117,34"},
                      PairCase{"Swiss Francs", "Japanese YEN", "0,012107", "0,005126911902",
                               "19504,92"},
                      PairCase{"Italian Liras", "Euro", "1936,27", "1936,27", "0,05"},
                      PairCase{"Euro", "German Marks", "0,511292", "0,5112918812", "195,58"}));

struct QuietCase {
    const char *name;
    const char *day;
    const char *sitePath; // on the local server; nullptr: the ECB's address
    QDateTime now;
};

void PrintTo(const QuietCase &c, std::ostream *out) {
    *out << c.name;
}

class AutoRefreshQuiet : public AutoRefresh, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(AutoRefreshQuiet, NothingIsRequestedWhenNotDueOrNotTheEcbAddress) {
    const QuietCase &c = GetParam();
    store("Date", c.day);
    if (c.sitePath)
        store("site", server_.url(QString::fromLatin1(c.sitePath)));
    setClock(c.now);
    start();
    waitForChecks();
    EXPECT_EQ(requests(), 0);
    EXPECT_FALSE(downloading());
}

INSTANTIATE_TEST_SUITE_P(
    , AutoRefreshQuiet,
    ::testing::Values(QuietCase{"the day is the latest", "15.12.2026", nullptr, frankfurt(15, 17)},
                      QuietCase{"before the publication", "14.12.2026", nullptr, frankfurt(15, 15)},
                      QuietCase{"over the weekend", "18.12.2026", nullptr, frankfurt(20, 12)},
                      QuietCase{"another address", "05.01.1999", "/eurofxref-daily.xml?",
                                frankfurt(15, 17)}));

// The day shown is behind the calendar, but the ECB has not published yet
// (or the document is late): the same day changes and saves nothing, and is
// not fetched again within the hour.
TEST_F(AutoRefresh, ADocumentOfTheSameDayChangesNothing) {
    store("Date", "15.12.2026");
    store("USD", "1,2");
    setClock(frankfurt(16, 17));
    start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return requests() == 1 && !downloading(); }, 5000));
    waitForChecks();
    expectNoBox();
    EXPECT_EQ(ratesWindow->rateEdits[0]->text(), "1,2");
    EXPECT_EQ(mainWindow->factorLabel->text(), "0,857082");
    EXPECT_EQ(stored("USD"), "1,2");
    EXPECT_EQ(requests(), 1);
    EXPECT_FALSE(failed());
}

// A timer stands still while the machine sleeps; the hour is wall-clock time.
TEST_F(AutoRefresh, AtMostOneDownloadAnHourOfWallClock) {
    server_.setResponse(path_, HttpResponse::error(503, "Service Unavailable"));
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return failed(); }, 5000));
    setClock(frankfurt(15, 17).addSecs(59 * 60));
    waitForChecks();
    EXPECT_EQ(requests(), 1);
    server_.setResponse(path_, HttpResponse::ok(sample()));
    setClock(frankfurt(15, 18).addSecs(60));
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    EXPECT_EQ(requests(), 2);
    EXPECT_FALSE(failed());
    expectNoBox();
}

// No box; the factor and result say when and why, the server's words shown
// as they were sent, never as markup.
TEST_F(AutoRefresh, AFailureShowsNoBoxAndTheTooltipNamesIt) {
    server_.setResponse(path_, HttpResponse::error(503, "Service <b>Unavailable</b>"));
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return failed(); }, 5000));
    expectNoBox();
    EXPECT_EQ(rateWindowFields().last(), "05.01.1999");
    EXPECT_EQ(mainWindow->factorLabel->text(), "0,857082");

    const QString when = now_.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    const QString description = mainWindow->factorLabel->accessibleDescription();
    EXPECT_TRUE(description.contains("USA Dollars: start value, not yet updated."))
        << description.toStdString();
    EXPECT_TRUE(description.contains("The automatic update of " + when +
                                     " failed: Service <b>Unavailable</b>"))
        << description.toStdString();
    const QString tip = mainWindow->factorLabel->toolTip();
    EXPECT_TRUE(tip.contains("Service &lt;b&gt;Unavailable&lt;/b&gt;")) << tip.toStdString();
    EXPECT_FALSE(tip.contains("<b>"));
    EXPECT_EQ(mainWindow->resultEdit->toolTip(), tip);
    EXPECT_EQ(mainWindow->resultEdit->accessibleDescription(), description);

    // In the language chosen, the reason as it came.
    model->setLanguageCode(2);
    windows->applyLanguage();
    EXPECT_TRUE(mainWindow->resultEdit->accessibleDescription().startsWith(
        QString::fromUtf8("USA Dollars : valeur de départ, pas encore mise à jour.\nLa mise à "
                          "jour automatique du ")))
        << mainWindow->resultEdit->accessibleDescription().toStdString();
}

struct OriginCase {
    const char *primary;
    const char *secondary;
    const char *factor;
    const char *site;
    const char *day;
    const char *expected;
};

void PrintTo(const OriginCase &c, std::ostream *out) {
    *out << c.expected;
}

class AutoRefreshOrigin : public AutoRefresh, public ::testing::WithParamInterface<OriginCase> {};

// The date is shown as it was saved, never as markup. The saved rates are
// the design's (USD 1,16675, CHF 1,60778): the factors below are theirs.
TEST_P(AutoRefreshOrigin, TheTooltipSaysWhereTheRatesCameFrom) {
    const OriginCase &c = GetParam();
    saveConfiguration(c.primary, c.secondary, QString::fromUtf8(c.factor));
    for (const auto &[name, rate] : {std::pair{"USD", "1,16675"},
                                     {"BTP", "0,705455"},
                                     {"YEN", "132,800"},
                                     {"PCO", "2000,00"},
                                     {"FSV", "1,60778"},
                                     {"CNO", "8,87140"}})
        store(name, rate);
    store("Date", c.day);
    if (c.site)
        store("site", c.site);
    server_.setResponse(path_, HttpResponse::staySilent());
    start();
    EXPECT_EQ(mainWindow->factorLabel->accessibleDescription(), c.expected);
    EXPECT_EQ(mainWindow->resultEdit->toolTip(),
              "<p style='white-space:pre'>" + QString(c.expected).toHtmlEscaped() + "</p>");
}

INSTANTIATE_TEST_SUITE_P(
    , AutoRefreshOrigin,
    ::testing::Values(
        OriginCase{"Italian Liras", "Euro", "1", nullptr, "05.01.1999",
                   "The fixed euro conversion rate."},
        OriginCase{"Euro", "Swiss Francs", "0,621976", nullptr, "15.12.2026",
                   "Swiss Francs: the ECB's euro reference rate of 15.12.2026."},
        // Built-in rates of 1999 under the ECB's address are not the ECB's.
        OriginCase{"Euro", "USA Dollars", "0,857082", nullptr, "05.01.1999",
                   "USA Dollars: rate of 05.01.1999, not yet brought up to date with the ECB's "
                   "latest reference rate."},
        OriginCase{"Euro", "Swiss Francs", "0,621976", nullptr, "<b>x</b>",
                   "Swiss Francs: rate of <b>x</b>, not yet brought up to date with the ECB's "
                   "latest reference rate."},
        OriginCase{"UK Pounds", "Euro", "0,705455", "http://127.0.0.1:9/mine.txt", "05.01.1999",
                   "UK Pounds: rate of 05.01.1999, typed or from another address."},
        // A factor its saved rates do not give: where it came from is not known.
        OriginCase{"Euro", "USA Dollars", "1", nullptr, "15.12.2026",
                   "Where the exchange rate factor came from is not known."}));

// Applying waits while the user may be editing the rates.
TEST_F(AutoRefresh, AnOpenRatesWindowDefersApplyingUntilItCloses) {
    server_.setResponse(path_, HttpResponse::delayed(HttpResponse::ok(sample()), 300));
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return downloading(); }, 5000));
    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return !downloading(); }, 5000));
    processEvents();
    EXPECT_EQ(rateWindowFields().last(), "05.01.1999");
    EXPECT_EQ(stored("USD"), "");

    ratesWindow->close();
    processEvents();
    EXPECT_EQ(rateWindowFields().last(), "05.01.1999") << "the configuration window is open";
    configWindow->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    EXPECT_EQ(rateWindowFields(), sampleFields);
    EXPECT_EQ(mainWindow->factorLabel->text(), "0,8522243054");
    EXPECT_EQ(stored("USD"), "1,1734");
    EXPECT_EQ(requests(), 1);
    expectNoBox();
}

// The user's Ok ends the automatic download: its later, newer document is
// neither applied nor a failure.
TEST_F(AutoRefresh, OkDuringAnAutomaticRefreshWins) {
    server_.setResponse(path_, HttpResponse::delayed(HttpResponse::ok(sampleOf16December()), 600));
    setClock(frankfurt(16, 17));
    start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return requests() == 1; }, 5000));
    ASSERT_TRUE(downloading());
    server_.setResponse(path_, HttpResponse::ok(sample()));
    pressRatesOk(ecbAddress());
    EXPECT_FALSE(downloading());
    EXPECT_EQ(rateWindowFields(), sampleFields);
    // Past the time the aborted answer would have come.
    waitForChecks(40);
    EXPECT_EQ(rateWindowFields(), sampleFields);
    EXPECT_EQ(stored("USD"), "");
    EXPECT_FALSE(failed());
    expectNoBox();
}

// The window keeps converting while the document is on its way.
TEST_F(AutoRefresh, TypingDuringASlowRefreshStillConverts) {
    server_.setResponse(path_, HttpResponse::trickling(sample(), 200, 20));
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return downloading(); }, 5000));
    typeAmount("50");
    EXPECT_EQ(mainWindow->resultEdit->text(), "58,34");
    EXPECT_TRUE(downloading());
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 10000));
    EXPECT_EQ(mainWindow->resultEdit->text(), "58,67");
    expectNoBox();
}

} // namespace
